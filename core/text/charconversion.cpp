#include "core/text/charconversion.h"

#include <QHash>
#include <QVector>

namespace CharConversion {
namespace {

// The tables pair their characters by position.
const QString& halfUpper()
{
    static const QString t = QStringLiteral("ABCDEFGHIKJLMNOPQRSTUVWXYZ");
    return t;
}
const QString& halfLower()
{
    static const QString t = QStringLiteral("abcdefghikjlmnopqrstuvwxyz");
    return t;
}
const QString& fullUpper()
{
    static const QString t = QStringLiteral("ＡＢＣＤＥＦＧＨＩＫＪＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ");
    return t;
}
const QString& fullLower()
{
    static const QString t = QStringLiteral("ａｂｃｄｅｆｇｈｉｋｊｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ");
    return t;
}
// Both end with the prolonged sound mark, which maps to itself.
const QString& hiragana()
{
    static const QString t =
        QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわんぁぃぅぇぉっー");
    return t;
}
const QString& katakana()
{
    static const QString t =
        QStringLiteral("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワンァィゥェォッー");
    return t;
}
// The katakana table without its last character, the prolonged sound mark.
const QString& halfKana()
{
    static const QString t = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝｧｨｩｪｫｯ");
    return t;
}
const QString& voicedHiragana()
{
    static const QString t = QStringLiteral("がぎぐげごぱぴぷぺぽばびぶべぼざじずぜぞだぢづでど");
    return t;
}
const QString& voicedKatakana()
{
    static const QString t = QStringLiteral("ガギグゲゴパピプペポバビブベボザジズゼゾダヂヅデド");
    return t;
}
// Pairs of a letter and its voicing mark, one pair per voiced katakana.
const QString& halfVoiced()
{
    static const QString t = QStringLiteral("ｶﾞｷﾞｸﾞｹﾞｺﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ");
    return t;
}

// The kana that the tables above leave out, added as pairs of their own so
// that no kana with a counterpart in the other form is left behind
// ("きょう" must not become "キょウ").
const QString& extraHiragana()
{
    static const QString t = QStringLiteral("ゃゅょゎゐゑをゔゕゖ");
    return t;
}
const QString& extraKatakana()
{
    static const QString t = QStringLiteral("ャュョヮヰヱヲヴヵヶ");
    return t;
}
// The katakana with a half-width form that the tables leave out, with
// their half-width partners; "ー" pairs with the half-width mark U+FF70,
// never with the hyphen.
const QString& extraFullKana()
{
    static const QString t = QStringLiteral("ヲャュョー");
    return t;
}
const QString& extraHalfKana()
{
    static const QString t = QStringLiteral("ｦｬｭｮｰ");
    return t;
}
// "ヴ" and its half-width pair.
const QChar FullVu(0x30F4);
const QString& halfVu()
{
    static const QString t = QStringLiteral("ｳﾞ");
    return t;
}

const QChar ProlongedMark(0x30FC);      // "ー"
const QChar HalfProlongedMark(0xFF70);  // "ｰ"
const QChar VoicedMark(0xFF9E);      // "ﾞ"
const QChar SemiVoicedMark(0xFF9F);  // "ﾟ"

using CharMap = QHash<QChar, QChar>;

void addPairs(CharMap& map, const QString& from, const QString& to)
{
    Q_ASSERT(to.size() >= from.size());
    for (int i = 0; i < from.size(); ++i)
        map.insert(from.at(i), to.at(i));
}

QString mapped(const QString& text, const CharMap& map)
{
    QString out = text;
    for (QChar& c : out) {
        const auto it = map.constFind(c);
        if (it != map.cend())
            c = it.value();
    }
    return out;
}

// The single-character replacements of the types 0 to 5 and of the
// katakana letters of 6 and 7.
const CharMap& mapOf(int type)
{
    static const QVector<CharMap> maps = [] {
        QVector<CharMap> m(8);
        addPairs(m[Upper], halfLower(), halfUpper());
        addPairs(m[Upper], fullLower(), fullUpper());
        addPairs(m[Lower], halfUpper(), halfLower());
        addPairs(m[Lower], fullUpper(), fullLower());
        addPairs(m[FullToHalfLatin], fullUpper(), halfUpper());
        addPairs(m[FullToHalfLatin], fullLower(), halfLower());
        addPairs(m[HalfToFullLatin], halfUpper(), fullUpper());
        addPairs(m[HalfToFullLatin], halfLower(), fullLower());
        addPairs(m[ToHiragana], katakana(), hiragana());
        addPairs(m[ToHiragana], voicedKatakana(), voicedHiragana());
        addPairs(m[ToHiragana], extraKatakana(), extraHiragana());
        addPairs(m[ToKatakana], hiragana(), katakana());
        addPairs(m[ToKatakana], voicedHiragana(), voicedKatakana());
        addPairs(m[ToKatakana], extraHiragana(), extraKatakana());
        addPairs(m[FullToHalfKana], katakana().left(halfKana().size()), halfKana());
        addPairs(m[FullToHalfKana], extraFullKana().left(4), extraHalfKana().left(4));
        addPairs(m[HalfToFullKana], halfKana(), katakana());
        addPairs(m[HalfToFullKana], extraHalfKana(), extraFullKana());
        return m;
    }();
    return maps.at(type);
}

bool isKatakanaLetter(QChar c)
{
    static const QString letters = katakana().left(halfKana().size());
    return letters.contains(c) || voicedKatakana().contains(c) || extraKatakana().contains(c);
}

// Every mark `from` of a run that follows a character for which `follows`
// is true becomes `to`. The first character of the text is never a
// follower.
QString turnMarks(const QString& text, QChar from, QChar to, bool (*follows)(QChar))
{
    QString out = text;
    bool previousTurned = false;
    for (int i = 1; i < out.size(); ++i) {
        const bool turn = out.at(i) == from && (previousTurned || follows(out.at(i - 1)));
        if (turn)
            out[i] = to;
        previousTurned = turn;
    }
    return out;
}

QString toHalfKana(const QString& text)
{
    QString out = mapped(turnMarks(text, ProlongedMark, HalfProlongedMark, isKatakanaLetter), mapOf(FullToHalfKana));
    // Each voiced katakana becomes two characters.
    QString result;
    result.reserve(out.size());
    const QString& voiced = voicedKatakana();
    const QString& pairs = halfVoiced();
    for (const QChar c : out) {
        const int i = voiced.indexOf(c);
        if (i >= 0)
            result += pairs.midRef(2 * i, 2);
        else if (c == FullVu)
            result += halfVu();
        else
            result += c;
    }
    return result;
}

QString toFullKana(const QString& text)
{
    const QString& marked = text;
    // A letter with its voicing mark first, so that the pair becomes one
    // character; a mark after any other character stays half-width.
    static const QHash<QString, QChar> pairs = [] {
        QHash<QString, QChar> h;
        for (int i = 0; i < voicedKatakana().size(); ++i)
            h.insert(halfVoiced().mid(2 * i, 2), voicedKatakana().at(i));
        h.insert(halfVu(), FullVu);
        return h;
    }();
    QString joined;
    joined.reserve(marked.size());
    for (int i = 0; i < marked.size(); ++i) {
        const QChar next = i + 1 < marked.size() ? marked.at(i + 1) : QChar();
        const bool markFollows = next == VoicedMark || next == SemiVoicedMark;
        const auto it = markFollows ? pairs.constFind(marked.mid(i, 2)) : pairs.cend();
        if (it != pairs.cend()) {
            joined += it.value();
            ++i;
        } else {
            joined += marked.at(i);
        }
    }
    return mapped(joined, mapOf(HalfToFullKana));
}

}  // namespace

QString convert(const QString& text, int type)
{
    switch (type) {
    case Upper:
    case Lower:
    case FullToHalfLatin:
    case HalfToFullLatin:
    case ToHiragana:
    case ToKatakana:
        return mapped(text, mapOf(type));
    case FullToHalfKana:
        return toHalfKana(text);
    case HalfToFullKana:
        return toFullKana(text);
    default:
        return text;
    }
}

}  // namespace CharConversion
