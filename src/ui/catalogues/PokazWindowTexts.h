#pragma once

// The labels of the indicators window and the indicator card. Questions and warnings are in
// core/catalogues/CatalogueTexts.h.

namespace zarbin::texts::pokaz {

inline const char* const IndicatorsPage = "Показатели";
inline const char* const GroupsPage = "Группы";
inline const char* const NameColumn = "Наименование";
inline const char* const GroupNameColumn = "Название группы";
inline const char* const MemberColumn = "Показатель";
inline const char* const MoveMemberUp = "Переместить показатель вверх";
inline const char* const MoveMemberDown = "Переместить показатель вниз";
// The card.
inline const char* const NameLabel = "Показатель";
inline const char* const InGroups = " Входит в группу ";

} // namespace zarbin::texts::pokaz
