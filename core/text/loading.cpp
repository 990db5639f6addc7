/*
 * Runs one file load on a thread and reports it through signals.
 */
#include "core/text/loading.h"

Loading::Loading(const FileLoadRequest& request)
    : QThread(nullptr)
    , request(request)
{
    // Queued delivery to another thread needs the type registered.
    qRegisterMetaType<FileLoadResult>();
}

void Loading::run()
{
    emit completed(ReadFile(request, [this](int percent) { emit progress(percent); }));
}
