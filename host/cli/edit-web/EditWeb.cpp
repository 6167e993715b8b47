/*
 * Starts the browser editor for one menu file: it checks the arguments, locks the file, loads it
 * into a session and serves that until the server ends.
 */
#include "host/cli/edit-web/EditWeb.h"

#include "host/cli/Commands.h"
#include "host/cli/edit-web/EditPlatform.h"
#include "host/cli/edit-web/EditServer.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"

void RunWebEdit(const Invocation& invocation)
{
    const std::string& strPath = invocation.positionals[0];
    if (strPath == "-")
        throw UsageError("edit: the browser editor saves into a file; name one instead of \"-\"");
    CheckHostOptions(invocation);
    EditServerSettings server;
    if (const std::string* pPort = invocation.Find("--port")) {
        // A given port cannot be 0, so a free port is had only by leaving the option out.
        server.nPort = ParseInt32(*pPort, "--port");
        if (server.nPort < 1 || server.nPort > 65535)
            throw UsageError("--port: " + *pPort + " is not a port from 1 to 65535");
    }
    server.bOpen = !invocation.Has("--no-open");

    std::unique_ptr<Module> module = LoadModule(invocation);
    // Taken before the session reads the file. Locals go in reverse order, so the lock outlasts
    // the session and the preview folder.
    std::unique_ptr<EditLock> lock = LockForEditing(PathFromUtf8(strPath), SourceName(strPath));
    PreviewFolder preview;
    EditSession session(*module, EditSettings{invocation, invocation.Has("--accessible"), invocation.Has("--lean")}, preview.Path());
    ServeEditor(session, server);
}
