#include "core/widgets/askingsave.h"

#include "core/widgets/prompt.h"

AskingSave::AskingSave(QWidget* parent, const QString& title, const DocumentWriter& writer)
    : m_parent(parent)
    , m_title(title)
    , m_writer(writer)
{
}

void AskingSave::setChangedOnDiskAnswer(ChangedOnDiskAnswer answer)
{
    m_changedOnDisk = std::move(answer);
}

SaveResult AskingSave::save(SaveRequest request) const
{
    const SaveResult result = ask(std::move(request));
    // A question answered No is no failure.
    const bool declined =
        result.asksToSaveAnyway() || (result.status == SaveResult::ChangedOnDisk && m_changedOnDisk);
    if (!result.saved() && !declined)
        Prompt::critical(m_parent, m_title, result.message());
    return result;
}

SaveResult AskingSave::ask(SaveRequest request) const
{
    SaveResult result = m_writer.save(request);
    // Nothing was written; the user decides whether to write all the same.
    // Each answer saves again, so a change made while another question was
    // open is asked about too.
    for (;;) {
        if (result.status == SaveResult::ChangedOnDisk && m_changedOnDisk) {
            if (!m_changedOnDisk(result))
                return result;
            request.allowChangedOnDisk = true;
        } else if (result.asksToSaveAnyway()) {
            // The default writes nothing: a Return meant for something else
            // never saves.
            if (Prompt::question(m_parent, m_title, result.question(), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No)
                != QMessageBox::Yes)
                return result;
            request = result.allowAnyway(request);
        } else {
            break;
        }
        result = m_writer.save(request);
    }
    return result;
}
