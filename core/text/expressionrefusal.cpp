/*
 * Judges an expression in two steps: QRegularExpression's own verdict comes first, and what it
 * accepts is compiled again directly with PCRE2, under the same options plus the ban on "\C". The
 * second compile is a test alone, so its result is freed at once. An accepted expression leaves
 * the refusal at its defaults.
 */
#include "core/text/expressionrefusal.h"

#include <QCoreApplication>

// Must come before the include: it maps the plain pcre2 names to the 16-bit library, whose code
// units match QString's.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// The engine's options of QRegularExpression's own compile, which holds the
// same options in the same way.
uint32_t engineOptions(QRegularExpression::PatternOptions options)
{
    uint32_t o = PCRE2_UTF;
    const struct {
        QRegularExpression::PatternOption option;
        uint32_t engine;
    } pairs[] = {
        {QRegularExpression::CaseInsensitiveOption, PCRE2_CASELESS},
        {QRegularExpression::DotMatchesEverythingOption, PCRE2_DOTALL},
        {QRegularExpression::MultilineOption, PCRE2_MULTILINE},
        {QRegularExpression::ExtendedPatternSyntaxOption, PCRE2_EXTENDED},
        {QRegularExpression::InvertedGreedinessOption, PCRE2_UNGREEDY},
        {QRegularExpression::DontCaptureOption, PCRE2_NO_AUTO_CAPTURE},
        {QRegularExpression::UseUnicodePropertiesOption, PCRE2_UCP},
    };
    // Case-insensitive with multi-line gives PCRE2_UTF | PCRE2_CASELESS | PCRE2_MULTILINE; an
    // option without a pair adds nothing.
    for (const auto& pair : pairs) {
        if (options.testFlag(pair.option))
            o |= pair.engine;
    }
    return o;
}

}  // namespace

ExpressionRefusal refusalOf(const QRegularExpression& expression)
{
    ExpressionRefusal refusal;
    if (!expression.isValid()) {
        refusal.refused = true;
        refusal.offset = expression.patternErrorOffset();
        refusal.reason = expression.errorString();
        return refusal;
    }
    const QString pattern = expression.pattern();
    int code = 0;
    PCRE2_SIZE offset = 0;
    // The length is passed, so a null character inside the pattern does not end it.
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
        engineOptions(expression.patternOptions()) | PCRE2_NEVER_BACKSLASH_C, &code, &offset, nullptr);
    if (compiled) {
        pcre2_code_free(compiled);
        return refusal;
    }
    PCRE2_UCHAR message[256];
    // The size counts code units (256), not bytes (512).
    pcre2_get_error_message(code, message, sizeof message / sizeof *message);
    refusal.refused = true;
    refusal.offset = int(offset);
    // Translated as QRegularExpression translates the engine's messages.
    refusal.reason = QCoreApplication::translate(
        "QRegularExpression", QString::fromUtf16(message).toLatin1().constData());
    return refusal;
}
