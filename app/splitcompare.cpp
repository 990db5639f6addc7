/*
 * Cuts two line ranges out of a text and saves them as a pair of files. write() checks the
 * positions, makes the folder, gets the ranges from blocks() and saves them in turn; the first
 * step that fails ends it with a message and ok still false.
 */
#include "app/splitcompare.h"

#include "core/settings/documentwriter.h"
#include "core/text/utilities.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

QString linesFrom(const QStringList& lines, int first, int count)
{
    QString block;
    const int last = std::min(int(lines.size()), first + count);
    for (int i = std::max(0, first); i < last; ++i)
        block += lines.at(i) + QLatin1Char('\n');
    return block;
}

}  // namespace

QPair<QString, QString> SplitCompare::blocks(const QString& text, int block1, int block2)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int count = std::abs(block2 - block1);
    return {linesFrom(lines, block1, count), linesFrom(lines, block2, count)};
}

SplitCompareResult SplitCompare::write(const QString& text, int block1, int block2, const QString& fileName,
    TextFormat format)
{
    SplitCompareResult result;
    // Set before the first check so that every failure carries it; success clears it again.
    result.title = QStringLiteral("Ｗウインドウで比較");
    if (block1 == block2) {
        result.message = QStringLiteral("Ｗウインドウのカーソル位置が同じ位置です。比較できません。");
        return result;
    }

    const QString folder = Platform::programFolder() + QStringLiteral("temp");
    if (!makePath(folder)) {
        result.message = QStringLiteral("比較用のフォルダ\n%1\nを作成できません。").arg(folder);
        return result;
    }
    // Only the name is taken from fileName, so its own folder has no influence on where the pair
    // is written.
    const QString base = folder + QLatin1Char('/') + QFileInfo(fileName).fileName();
    const QPair<QString, QString> parts = blocks(text, block1, block2);
    for (const auto& file : {qMakePair(base + QStringLiteral(".1"), parts.first), qMakePair(base + QStringLiteral(".2"), parts.second)}) {
        const SaveResult saved = DocumentWriter::saveBuffer(file.first, file.second, format);
        if (!saved.saved()) {
            const QString reason = saved.status == SaveResult::InvalidEncoding
                ? QStringLiteral("文字コードまたは改行コードの指定が正しくありません。")
                : saved.detail;
            result.message = QStringLiteral("比較用のファイル\n%1\nを書き込めません。\n%2").arg(file.first, reason);
            // When the second file fails, the first one stays on disk.
            return result;
        }
    }
    result.ok = true;
    result.base = base;
    result.title.clear();
    return result;
}
