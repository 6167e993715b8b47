// The browser editor's web server: the loopback address only, one random
// token per run, the editor's own files, its API and the preview, nothing
// else. What a request may do:
//   - every request carries the token (in the address the tool prints, then
//     in a same-site cookie), and a Host that is this server's loopback
//     address and port, so that neither another site in the browser nor a
//     DNS-rebinding page can reach it (403 otherwise);
//   - a request that changes something also comes from the editor's own
//     Origin (403 otherwise);
//   - a malformed body gets 400 and changes nothing.
#pragma once

#include "host/cli/edit-web/EditSession.h"

#include <string>

struct EditServerSettings {
    int nPort = 0;       // 0: a free one
    bool bOpen = true;   // opens the address in the user's browser
};

// Serves the session until the editor's page is closed or the tool is
// stopped. Prints the editor's address on standard output as soon as the
// server listens. Raises InputError when it cannot listen.
void ServeEditor(EditSession& session, const EditServerSettings& settings);
