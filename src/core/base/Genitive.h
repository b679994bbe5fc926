#pragma once

#include <QString>

namespace zarbin {

// The genitive case of a position and a person's name, as a document writes them after "в лице":
// "Генеральный директор Петров Сергей Иванович" -> "Генерального директора Петрова Сергея Ивановича",
// "Петрова Анна Сергеевна" -> "Петровой Анны Сергеевны", "Петров С. И." -> "Петрова С. И.".
// Knows the common positions and the regular declensions of surnames, first names and patronymics;
// initials, abbreviations, quoted names and words it does not know are left as they are, and so is
// a name whose sex it cannot tell.
QString genitive(const QString& text);

} // namespace zarbin
