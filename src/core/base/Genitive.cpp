/*
 * Puts a Russian text made of a job title and a person's name into the genitive case by ending
 * rules, leaving any word it has no rule for as it stands. genitive splits the text into words,
 * marking initials, abbreviations, quoted words and, in mixed-case text, all-capital words as
 * fixed; it then finds a position noun after leading adjectives, takes the non-fixed words after
 * it as the name, lets nameParts assign surname, first name, patronymic and sex, and declines each
 * by its rule. The result keeps the text between words and each word's letter case.
 */
#include "core/base/Genitive.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarbin {

namespace {

// Decodes a UTF-8 literal; every Cyrillic word and ending below goes through it.
QString w(const char* s) {
    return QString::fromUtf8(s);
}

// The nouns a position is named by, with their genitive.
const QHash<QString, QString>& positionNouns() {
    // Built once on first use; keys are lower-case, so lookups must pass the lowered word or
    // hyphen part.
    static const QHash<QString, QString> nouns = [] {
        const char* const pairs[][2] = {
            {"директор", "директора"},
            {"предприниматель", "предпринимателя"},
            {"инженер", "инженера"},
            {"начальник", "начальника"},
            {"заместитель", "заместителя"},
            {"руководитель", "руководителя"},
            {"мастер", "мастера"},
            {"прораб", "прораба"},
            {"председатель", "председателя"},
            {"президент", "президента"},
            {"бухгалтер", "бухгалтера"},
            {"менеджер", "менеджера"},
            {"производитель", "производителя"},
            {"технолог", "технолога"},
            {"сметчик", "сметчика"},
            {"механик", "механика"},
            {"энергетик", "энергетика"},
            {"архитектор", "архитектора"},
            {"юрист", "юриста"},
            {"специалист", "специалиста"},
            {"представитель", "представителя"},
            {"собственник", "собственника"},
            {"владелец", "владельца"},
            {"учредитель", "учредителя"},
            {"администратор", "администратора"},
            {"глава", "главы"},
            {"управляющий", "управляющего"},
            {"заведующий", "заведующего"},
            {"уполномоченный", "уполномоченного"},
        };
        QHash<QString, QString> h;
        for (const auto& p : pairs)
            h.insert(w(p[0]), w(p[1]));
        return h;
    }();
    return nouns;
}

// First names that decline another way than their ending says, and the sex of names ending in
// -а or -ь that are not what the ending suggests.
const QHash<QString, QString>& irregularFirstNames() {
    // Names whose stem changes, as "лев" -> "льва"; firstName checks them before any ending rule.
    static const QHash<QString, QString> names{{w("павел"), w("павла")},
                                               {w("лев"), w("льва")},
                                               {w("пётр"), w("петра")},
                                               {w("петр"), w("петра")},
                                               {w("любовь"), w("любови")}};
    return names;
}
// Only nameParts uses these two lists, to tell a first name's sex when neither patronymic nor
// surname does.
bool isMaleNameInA(const QString& lower) {
    static const QStringList names = w("никита илья кузьма фома лука савва данила гаврила фока").split(' ');
    return names.contains(lower);
}
bool isFemaleNameInSoftSign(const QString& lower) {
    static const QStringList names = w("любовь нинель адель эсфирь рахиль").split(' ');
    return names.contains(lower);
}

bool endsWithAny(const QString& s, const char* endings) {
    for (const QString& e : w(endings).split(' '))
        if (s.endsWith(e)) return true;
    return false;
}

bool isVowel(QChar c) {
    return w("аеёиоуыэюя").contains(c);
}
// Г, к, х and the hushing letters take "и" where other consonants take "ы".
bool takesI(QChar c) {
    return w("гкхжшчщ").contains(c);
}
bool isHushing(QChar c) {
    return w("жшчщц").contains(c);
}

QString replaceEnd(const QString& s, int cut, const QString& ending) {
    return s.left(s.size() - cut) + ending;
}

// -ый, -ий, -ой -> -ого/-его; -ая, -яя -> -ой/-ей.
std::optional<QString> adjective(const QString& s) {
    // Needs four letters so the letter before the two-letter ending exists. -ий after г, к, х
    // gives -ого ("русский" -> "русского"), after a hushing letter or another consonant -его
    // ("общий" -> "общего", "синий" -> "синего").
    if (s.size() < 4) return std::nullopt;
    const QChar before = s[s.size() - 3];
    if (s.endsWith(w("ый")) || s.endsWith(w("ой"))) return replaceEnd(s, 2, w("ого"));
    if (s.endsWith(w("ий")))
        return replaceEnd(s, 2, takesI(before) && !isHushing(before) ? w("ого") : w("его"));
    if (s.endsWith(w("ая"))) return replaceEnd(s, 2, isHushing(before) ? w("ей") : w("ой"));
    if (s.endsWith(w("яя"))) return replaceEnd(s, 2, w("ей"));
    return std::nullopt;
}

// A noun of the first declension (-а, -я): "глава" -> "главы", "Мария" -> "Марии".
std::optional<QString> nounInA(const QString& s) {
    // Only -а after a consonant declines: "глава" -> "главы", and after г, к, х or a hushing
    // letter -и ("Ольга" -> "Ольги"); -я always becomes -и.
    if (s.size() < 3) return std::nullopt;
    const QChar before = s[s.size() - 2];
    if (s.endsWith(QChar(u'а')) && !isVowel(before))
        return replaceEnd(s, 1, takesI(before) ? w("и") : w("ы"));
    if (s.endsWith(QChar(u'я'))) return replaceEnd(s, 1, w("и"));
    return std::nullopt;
}

// A masculine noun: a hard consonant takes -а, -й and -ь become -я, -а and -я decline as above.
std::optional<QString> masculineNoun(const QString& s) {
    if (s.size() < 2) return std::nullopt;
    const QChar last = s.back();
    // -ь, and -й after a vowel, become -я ("Игорь" -> "Игоря", "Андрей" -> "Андрея"); a hard
    // consonant adds -а ("Иван" -> "Ивана"); other vowel endings stay unchanged.
    if (last == u'ь' || (last == u'й' && isVowel(s[s.size() - 2]))) return replaceEnd(s, 1, w("я"));
    if (last == u'а' || last == u'я') return nounInA(s);
    if (!isVowel(last) && last != u'й' && last != u'ъ') return s + w("а");
    return std::nullopt;
}

std::optional<QString> maleSurname(const QString& s) {
    if (s.endsWith(w("ых")) || s.endsWith(w("их"))) return std::nullopt;
    if (endsWithAny(s, "ов ев ёв ин ын")) return s + w("а");
    // Adjective-like surnames: "Римский" -> "Римского"; anything else goes through the masculine
    // noun rule.
    if (s.endsWith(w("ий")) || s.endsWith(w("ый")) || s.endsWith(w("ой"))) return adjective(s);
    return masculineNoun(s);
}

std::optional<QString> femaleSurname(const QString& s) {
    // "Петрова" -> "Петровой"; a female surname ending in a consonant gets nothing from nounInA
    // and stays as it is.
    if (endsWithAny(s, "ова ева ёва ина ына")) return replaceEnd(s, 1, w("ой"));
    if (s.endsWith(w("ая")) || s.endsWith(w("яя"))) return adjective(s);
    return nounInA(s);
}

std::optional<QString> firstName(const QString& s, bool male) {
    if (const auto it = irregularFirstNames().find(s); it != irregularFirstNames().end()) return *it;
    if (male) return masculineNoun(s);
    if (s.endsWith(QChar(u'ь'))) return replaceEnd(s, 1, w("и"));
    return nounInA(s);
}

std::optional<QString> patronymic(const QString& s) {
    // -ич adds -а and -на becomes -ны: "Сергеевич" -> "Сергеевича", "Ивановна" -> "Ивановны".
    if (s.endsWith(w("ич"))) return s + w("а");
    if (s.endsWith(w("на"))) return replaceEnd(s, 1, w("ы"));
    return std::nullopt;
}

// The length limits keep short words with these endings from counting as patronymics.
bool isMalePatronymic(const QString& s) {
    return s.size() > 4 && s.endsWith(w("ич"));
}
bool isFemalePatronymic(const QString& s) {
    return s.size() > 5 && (s.endsWith(w("вна")) || s.endsWith(w("чна")));
}
bool looksLikeSurname(const QString& s) {
    return endsWithAny(s, "ов ев ёв ин ын ский цкий ской ова ева ёва ина ына ская цкая");
}

// One word of the text: where it stands and what kind of word it is.
struct Word {
    // start and length index the original text, so the rebuilt result can copy what lies between
    // words.
    qsizetype start = 0;
    qsizetype length = 0;
    QString lower;
    bool fixed = false;   // an initial, an abbreviation, a quoted name: never declined
    bool capital = false; // begins with a capital letter
};

// A word is a run of letters, joined across a hyphen only when a letter follows it; it is fixed
// when it has one letter, has up to three letters followed by a dot, stands inside quotes, or is
// all capitals in mixed-case text.
std::vector<Word> splitWords(const QString& text, bool caseless) {
    std::vector<Word> words;
    int quoteDepth = 0;
    bool inStraightQuote = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        // Typographic quotes nest by depth, while a straight quote only toggles, so an unmatched
        // straight quote leaves every later word fixed.
        if (c == u'«' || c == u'„' || c == u'“') ++quoteDepth;
        if ((c == u'»' || c == u'”') && quoteDepth > 0) --quoteDepth;
        if (c == u'"') inStraightQuote = !inStraightQuote;
        if (!c.isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && (text[end].isLetter() || (text[end] == u'-' && end + 1 < text.size() &&
                                                              text[end + 1].isLetter())))
            ++end;
        Word word;
        word.start = i;
        word.length = end - i;
        const QString original = text.mid(i, end - i);
        word.lower = original.toLower();
        word.capital = original[0].isUpper();
        const bool allCapitals = original.size() > 1 && original == original.toUpper();
        const bool dotAfter = end < text.size() && text[end] == u'.';
        word.fixed = original.size() == 1 || (dotAfter && original.size() <= 3) || quoteDepth > 0 ||
                     inStraightQuote || (allCapitals && !caseless);
        words.push_back(word);
        i = end;
    }
    return words;
}

// The declined word in the letter case of the original, part by part: "ПЕТРОВ" -> "ПЕТРОВА",
// "Римский-Корсаков" -> "Римского-Корсакова".
QString inCaseOf(const QString& original, const QString& lower) {
    // An all-capital word comes back all in capitals; otherwise each hyphen part gets a capital
    // first letter where the original part had one.
    if (original.size() > 1 && original == original.toUpper()) return lower.toUpper();
    const QStringList from = original.split(u'-');
    QStringList parts = lower.split(u'-');
    for (qsizetype i = 0; i < parts.size() && i < from.size(); ++i)
        if (!from[i].isEmpty() && from[i][0].isUpper() && !parts[i].isEmpty())
            parts[i][0] = parts[i][0].toUpper();
    return parts.join(u'-');
}

// Each part of a hyphenated word declined by `rule`: "Римский-Корсаков", "инженер-сметчик".
template <typename Rule> std::optional<QString> byParts(const QString& lower, Rule rule) {
    // Returns nothing when no part had a rule, so the caller leaves the word as it was.
    QStringList parts = lower.split(u'-');
    bool changed = false;
    for (QString& part : parts)
        if (const auto declined = rule(part)) {
            part = *declined;
            changed = true;
        }
    if (!changed) return std::nullopt;
    return parts.join(u'-');
}

enum class Sex { Unknown, Male, Female };

// The roles of the full words of a name (surname, first name, patronymic) and the person's sex.
struct NameParts {
    // genitive maps these back to the text's words through fullIndex.
    int surname = -1, first = -1, patronymic = -1; // indices into the full words
    Sex sex = Sex::Unknown;
};

NameParts nameParts(const std::vector<const Word*>& full) {
    NameParts p;
    const auto isPatronymic = [&](int i) {
        return i < int(full.size()) &&
               (isMalePatronymic(full[i]->lower) || isFemalePatronymic(full[i]->lower));
    };
    // Three words are read as surname, first name, patronymic unless only the middle one is a
    // patronymic: "Иван Сергеевич Петров" gives surname 2, first 0, patronymic 1.
    if (full.size() == 3) {
        if (isPatronymic(1) && !isPatronymic(2))
            p = {2, 0, 1};
        else
            p = {0, 1, 2};
    } else if (full.size() == 2) {
        // Two words: first name and patronymic, or first name then surname when only the second
        // looks like a surname, else surname then first name.
        if (isPatronymic(1))
            p = {-1, 0, 1};
        else if (!looksLikeSurname(full[0]->lower) && looksLikeSurname(full[1]->lower))
            p = {1, 0, -1};
        else
            p = {0, 1, -1};
    } else if (full.size() == 1) {
        p.surname = 0;
    } else {
        // No words or more than three: the sex stays Unknown and genitive declines none of them.
        return p; // not a name this knows how to read
    }

    // Sex comes from the patronymic, else from the surname, else from the first name's last
    // letter; a first name ending in another vowel leaves it Unknown.
    if (p.patronymic >= 0) {
        const QString& s = full[p.patronymic]->lower;
        if (isMalePatronymic(s)) p.sex = Sex::Male;
        if (isFemalePatronymic(s)) p.sex = Sex::Female;
    }
    if (p.sex == Sex::Unknown && p.surname >= 0) {
        const QString& s = full[p.surname]->lower;
        // The female endings are tested first so that "петрова" is not taken for the male -ов.
        if (endsWithAny(s, "ова ева ёва ина ына ая"))
            p.sex = Sex::Female;
        else if (endsWithAny(s, "ов ев ёв ин ын ий ый ой"))
            p.sex = Sex::Male;
    }
    if (p.sex == Sex::Unknown && p.first >= 0) {
        const QString& s = full[p.first]->lower;
        const QChar last = s.back();
        if (last == u'а' || last == u'я')
            p.sex = isMaleNameInA(s) ? Sex::Male : Sex::Female;
        else if (last == u'ь')
            p.sex = isFemaleNameInSoftSign(s) ? Sex::Female : Sex::Male;
        else if (!isVowel(last))
            p.sex = Sex::Male;
    }
    return p;
}

} // namespace

QString genitive(const QString& text) {
    bool hasUpper = false, hasLower = false;
    for (const QChar c : text) {
        hasUpper = hasUpper || c.isUpper();
        hasLower = hasLower || c.isLower();
    }
    // In a text all in capitals (or all in small letters) case cannot tell a name from the rest.
    const bool caseless = !(hasUpper && hasLower);
    const std::vector<Word> words = splitWords(text, caseless);
    std::vector<std::optional<QString>> declined(words.size());

    // The position: adjectives, then the noun that names it; the small words after the noun
    // ("участка", "генерального директора") are already in the genitive.
    size_t nameStart = 0;
    // Walks leading non-fixed words while they are adjectives; a fixed word or a word that is
    // neither ends the walk with nameStart 0, making the whole text a name. Matching the head
    // before a hyphen lets "инженер-сметчик" count.
    for (size_t i = 0; i < words.size() && !words[i].fixed; ++i) {
        const QString head = words[i].lower.section(u'-', 0, 0);
        if (positionNouns().contains(head)) {
            declined[i] = byParts(words[i].lower, [](const QString& part) -> std::optional<QString> {
                const auto it = positionNouns().find(part);
                if (it == positionNouns().end()) return std::nullopt;
                return *it;
            });
            // Every word before the noun has already passed adjective, so all of them decline:
            // "генеральный директор" -> "генерального директора".
            for (size_t a = 0; a < i; ++a)
                declined[a] = adjective(words[a].lower);
            nameStart = i + 1;
            // Small words after the noun are skipped up to the first capital, so "начальник
            // участка Петров" keeps "участка" out of the name; in caseless text nothing is
            // skipped.
            while (!caseless && nameStart < words.size() && !words[nameStart].capital)
                ++nameStart;
            break;
        }
        if (!adjective(words[i].lower)) break; // not a position: the whole text is a name
    }

    std::vector<const Word*> full;
    std::vector<size_t> fullIndex;
    // Fixed words such as initials stay out of the name: "Петров И. И." is a one-word name, a
    // surname whose ending gives the sex.
    for (size_t i = nameStart; i < words.size(); ++i)
        if (!words[i].fixed) {
            full.push_back(&words[i]);
            fullIndex.push_back(i);
        }
    const NameParts parts = nameParts(full);
    if (parts.sex != Sex::Unknown) {
        const bool male = parts.sex == Sex::Male;
        if (parts.surname >= 0)
            declined[fullIndex[parts.surname]] =
                byParts(full[parts.surname]->lower,
                        [male](const QString& s) { return male ? maleSurname(s) : femaleSurname(s); });
        if (parts.first >= 0) declined[fullIndex[parts.first]] = firstName(full[parts.first]->lower, male);
        if (parts.patronymic >= 0)
            declined[fullIndex[parts.patronymic]] = patronymic(full[parts.patronymic]->lower);
    }

    // Copies the text between declined words unchanged and each declined word in its original
    // letter case: "генеральный директор Петров Иван Сергеевич" -> "генерального директора Петрова
    // Ивана Сергеевича".
    QString result;
    qsizetype copied = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!declined[i]) continue;
        const Word& word = words[i];
        result += text.mid(copied, word.start - copied);
        result += inCaseOf(text.mid(word.start, word.length), *declined[i]);
        copied = word.start + word.length;
    }
    return result + text.mid(copied);
}

} // namespace zarbin
