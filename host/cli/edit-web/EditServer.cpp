/*
 * Runs the editor's HTTP server on the loopback address and ends it when the page closes or a stop
 * signal arrives. ServeEditor publishes a first preview, binds the port, installs the handlers,
 * prints the address and then blocks while the server listens. A request first passes Admit, which
 * checks host, token and origin; the API and preview handlers then work on the one EditSession
 * under the editor's mutex. A second thread sleeps until the page reports that it is closing, and
 * stops the server if no other admitted request follows in time. That closing state is guarded by
 * the same mutex.
 */
#include "host/cli/edit-web/EditServer.h"

#include "host/cli/edit-web/EditPlatform.h"
#include "host/cli/edit-web/EditorFiles.h"
#include "host/files/HostError.h"
#include "host/module/Resources.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Used for binding, for the printed address and for the Host check, so the three agree.
const char kLoopback[] = "127.0.0.1";
// A closed page sends a last request; a reload sends the next one soon after.
constexpr auto kClosedAfter = std::chrono::seconds(3);
// 64 MiB, or 67,108,864 bytes: the limit that the server puts on a request's body.
constexpr size_t kLargestBody = 64 * 1024 * 1024;

// Chosen by the ending of the name, with case counted. Since answers carry nosniff, a browser
// refuses a script or style sheet sent under the general binary type, so a new kind of editor file
// needs its ending here.
const char* ContentType(const std::string& strName)
{
    auto ends = [&](const char* suffix) {
        std::string s(suffix);
        // The length is tested first, because the subtraction would wrap around for a name shorter
        // than the suffix.
        return strName.size() >= s.size() && strName.compare(strName.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".html"))
        return "text/html; charset=utf-8";
    if (ends(".js"))
        return "text/javascript; charset=utf-8";
    if (ends(".css"))
        return "text/css; charset=utf-8";
    if (ends(".json"))
        return "application/json";
    if (ends(".woff2"))
        return "font/woff2";
    if (ends(".ttf"))
        return "font/ttf";
    if (ends(".svg"))
        return "image/svg+xml";
    if (ends(".png"))
        return "image/png";
    return "application/octet-stream";
}

// Compares in a time that does not depend on where the texts differ.
bool SameSecret(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // Each differing bit stays set, and the loop does not stop early: "ab" against "ac" gives 0
    // for the first pair and 0x62 ^ 0x63 = 1 for the second, so the result is false.
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// The value of one cookie of the request's Cookie header, or nothing.
std::optional<std::string> CookieValue(const httplib::Request& request, const std::string& strName)
{
    const std::string header = request.get_header_value("Cookie");
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string::npos)
            end = header.size();
        std::string pair = header.substr(start, end - start);
        // Cookies are separated by a semicolon and a space, so the space before the name has to
        // go. In "a=1; b=2" the second piece " b=2" becomes "b=2", which gives "2" for the name b.
        size_t first = pair.find_first_not_of(' ');
        if (first != std::string::npos)
            pair.erase(0, first);
        // The "=" is part of the comparison, so a cookie whose name only begins with strName does
        // not match.
        if (pair.compare(0, strName.size() + 1, strName + "=") == 0)
            return pair.substr(strName.size() + 1);
        start = end + 1;
    }
    return std::nullopt;
}

// Returns the text with its quotes, ready to be placed in a JSON answer. Bytes from 0x80 up pass
// unchanged, so the text has to be UTF-8 for the answer to be valid JSON.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up do not turn negative and fall under the test for
    // control characters.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // JSON allows no raw control characters in a string. The byte 0x01 becomes a
            // backslash, "u" and 0001: six characters, which fit the buffer with their terminator.
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Returns nothing, which lets a handler refuse and leave in one statement, as in "return
// Refuse(...)".
void Refuse(httplib::Response& response, int nStatus, const std::string& strWhy)
{
    response.status = nStatus;
    response.set_content("{\"error\":" + JsonString(strWhy) + "}", "application/json");
}

// Ties the server's routes to one session. The handlers capture this, so the object must stay
// where it is until the server has finished its last request. m_mutex guards the session, m_byeAt
// and m_bDone.
class Editor {
public:
    // Browsers do not keep cookies apart by port. With the port in the name, as in
    // tresslin-edit-8080, two editors running at once do not overwrite each other's cookie.
    Editor(EditSession& session, int nPort, std::string strToken)
        : m_session(session), m_nPort(nPort), m_strToken(std::move(strToken)),
          m_strCookie("tresslin-edit-" + std::to_string(nPort))
    {
    }

    std::string Address() const
    {
        return "http://" + std::string(kLoopback) + ":" + std::to_string(m_nPort) + "/?token=" + m_strToken;
    }

    // The gate is a pre-routing handler, so it runs before a route is looked up, whatever the
    // order of these calls.
    void Install(httplib::Server& server)
    {
        InstallGate(server);
        InstallEditorFiles(server);
        InstallApi(server);
        InstallPreview(server);
    }

    // Every request passes the gate first (Admit); every answer leaves with
    // the headers that keep it out of caches and other sites.
    void InstallGate(httplib::Server& server)
    {
        server.set_payload_max_length(kLargestBody);
        // A response goes out as headers and body in two writes; without this
        // the second waits for the browser's delayed acknowledgement.
        server.set_tcp_nodelay(true);
        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            // Over loopback, compressing an answer (brotli, as the browser
            // asks) takes far longer than sending it. The server made the
            // request object and hands it on; only the handler sees it const.
            const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
            return Admit(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                            : httplib::Server::HandlerResponse::Handled;
        });
        // no-store is only the default: a handler that sets Cache-Control itself keeps its value,
        // as the preview's resources do.
        server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
            if (!response.has_header("Cache-Control"))
                response.set_header("Cache-Control", "no-store");
            response.set_header("X-Content-Type-Options", "nosniff");
            response.set_header("Referrer-Policy", "no-referrer");
        });
    }

    // The editor's page, script and style sheet, and the entry by the token.
    void InstallEditorFiles(httplib::Server& server)
    {
        server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
            // Admit has let the request through by now, so the token is not compared again. The
            // cookie is made from m_strToken, not from the text in the query.
            if (request.has_param("token")) {
                // The token leaves the address for a cookie that only this
                // origin's own pages send.
                response.set_header("Set-Cookie", m_strCookie + "=" + m_strToken +
                                                      "; Path=/; HttpOnly; SameSite=Strict");
                response.set_redirect("/", 303);
                return;
            }
            ServeEditorFile("editor.html", response);
            // Scripts may come from this origin only, and no page may frame the editor. The
            // preview can still be framed inside it, because frames fall under default-src 'self'.
            response.set_header("Content-Security-Policy",
                                "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
                                "frame-ancestors 'none'; form-action 'none'; base-uri 'none'");
        });
        // The pattern has to match the whole path and allows no slash in the name, so /editor/a/b
        // finds no route.
        server.Get(R"(/editor/([A-Za-z0-9_.-]+))", [this](const httplib::Request& request, httplib::Response& response) {
            ServeEditorFile(request.matches[1], response);
        });
    }

    // The menu's state, its changes, Save, and the page's last word.
    void InstallApi(httplib::Server& server)
    {
        // Both texts are JSON already and go in unquoted. One lock over all three calls makes the
        // menu and its saved flag describe the same state.
        server.Get("/api/state", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard<std::mutex> hold(m_mutex);
            response.set_content("{\"menu\":" + m_session.MenuJson() + ",\"site\":" + m_session.SiteJson() +
                                     ",\"saved\":" + (m_session.IsSaved() ? "true" : "false") + "}",
                                 "application/json");
        });
        // The body is the whole menu, not a difference. Update has to come first, since
        // PublishPreview builds from the record that it stores. A missing "current" parameter
        // reads as empty, which selects the site structure's current page.
        server.Put("/api/menu", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> hold(m_mutex);
            try {
                m_session.Update(request.body);
                m_session.PublishPreview(request.get_param_value("current"));
            } catch (const InputError& e) {
                return Refuse(response, 400, e.what());
            }
            // The new page comes with the answer, so that the preview shows
            // it without another request.
            std::optional<std::string> page = m_session.PreviewFile("index.html");
            // The page is HTML, so it travels as a JSON string; without an index.html in the
            // preview the string is empty.
            response.set_content(std::string("{\"saved\":") + (m_session.IsSaved() ? "true" : "false") +
                                     ",\"page\":" + JsonString(page ? *page : std::string()) + "}",
                                 "application/json");
        });
        // The body brings the menu's state along, so a save does not depend on an earlier PUT. The
        // preview is not published again here. With replace=1 the check for a change on disk is
        // skipped; otherwise such a change gives 409 and leaves the file alone, while the session
        // keeps the new record.
        server.Post("/api/save", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> hold(m_mutex);
            try {
                m_session.Update(request.body);
                if (m_session.Save(request.get_param_value("replace") == "1") ==
                    EditSession::SaveResult::ChangedOnDisk)
                    return Refuse(response, 409, "the file changed on disk since it was opened or saved");
            } catch (const InputError& e) {
                return Refuse(response, 400, e.what());
            }
            response.set_content("{\"saved\":true}", "application/json");
        });
        // Only notes the time; WatchForClose decides later whether to stop. The notification is
        // needed because that thread waits without a time limit while m_byeAt is empty.
        server.Post("/api/bye", [this](const httplib::Request&, httplib::Response& response) {
            {
                std::lock_guard<std::mutex> hold(m_mutex);
                m_byeAt = std::chrono::steady_clock::now();
            }
            m_wake.notify_all();
            response.status = 204;
        });
    }

    // The icon font for the icon list, and the preview's published files.
    void InstallPreview(httplib::Server& server)
    {
        // The icon list shows the catalogue's glyphs from the icon font.
        server.Get(R"(/resource/(icon-styles|icon-font))", [this](const httplib::Request& request,
                                                                 httplib::Response& response) {
            const bool bStyles = request.matches[1] == "icon-styles";
            const std::string name = bStyles ? kIconStyleSheet : kIconFont;
            std::optional<std::string> bytes;
            // A failed read answers 500, while a name that the resources do not hold answers 404.
            try {
                bytes = m_resources.Read(name);
            } catch (const InputError& e) {
                return Refuse(response, 500, e.what());
            }
            if (!bytes)
                return Refuse(response, 404, "the resources lack " + name);
            response.set_content(std::move(*bytes), bStyles ? "text/css; charset=utf-8" : ContentType(name));
        });
        server.Get(R"(/preview/([A-Za-z0-9_.-]+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> hold(m_mutex);
            const std::string name = request.matches[1];
            std::optional<std::string> bytes = m_session.PreviewFile(name);
            if (!bytes)
                return Refuse(response, 404, "no such file in the preview");
            response.set_content(std::move(*bytes), ContentType(name));
            // Allows the editor's page, which has the same origin, to frame the preview, and no
            // other site. index.html gets no Cache-Control here, so the post-routing handler gives
            // it no-store; the other files may be kept for 86400 seconds, one day.
            response.set_header("Content-Security-Policy", "frame-ancestors 'self'");
            // The resources stay what they are for the whole run; only the
            // page changes with the menu.
            if (name != "index.html")
                response.set_header("Cache-Control", "private, max-age=86400");
        });
    }

    // Stops the server once the page said it closed and no request came after.
    void WatchForClose(httplib::Server& server)
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        while (!m_bDone) {
            // Tested afresh after each wake-up, since a wait can end early and Admit may have
            // cleared m_byeAt meanwhile. With a goodbye at second 10 and a reload at second 11,
            // the wait runs out at 13, finds m_byeAt empty and goes on without a limit.
            if (m_byeAt && std::chrono::steady_clock::now() - *m_byeAt >= kClosedAfter) {
                server.stop();
                return;
            }
            if (m_byeAt)
                m_wake.wait_until(hold, *m_byeAt + kClosedAfter);
            else
                m_wake.wait(hold);
        }
    }

    // Releases WatchForClose when the server ended for another reason, such as a signal. The flag
    // is set under the mutex, so the wake-up cannot fall between that thread's test and its wait.
    void Done()
    {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_bDone = true;
        }
        m_wake.notify_all();
    }

private:
    // Returns true to let the request go on to the routes; otherwise the 403 answer is already
    // filled in. The closing state is touched last, so a refused request does not keep the server
    // running.
    bool Admit(const httplib::Request& request, httplib::Response& response)
    {
        const std::string host = request.get_header_value("Host");
        const std::string port = ":" + std::to_string(m_nPort);
        if (host != kLoopback + port && host != "localhost" + port) {
            Refuse(response, 403, "this server answers only to its own loopback address");
            return false;
        }
        // Only the entry, a GET of / with a token, is judged by the query, even if a cookie came
        // along. For other requests a token in the query counts for nothing and the cookie
        // decides.
        const bool bEntry = request.method == "GET" && request.path == "/" && request.has_param("token");
        const std::optional<std::string> cookie = CookieValue(request, m_strCookie);
        const bool bToken = bEntry ? SameSecret(request.get_param_value("token"), m_strToken)
                                   : cookie && SameSecret(*cookie, m_strToken);
        if (!bToken) {
            Refuse(response, 403, "open the address that the tool printed");
            return false;
        }
        // Browsers may leave Origin out of a same-origin GET but send it with PUT and POST. It is
        // compared with the Host as sent, so a page opened under localhost has to send its changes
        // to localhost.
        if (request.method != "GET" && request.method != "HEAD" &&
            request.get_header_value("Origin") != "http://" + host) {
            Refuse(response, 403, "a change may come only from the editor's own page");
            return false;
        }
        // The lock ends with this block, before the route's handler runs; the handlers lock the
        // same mutex, which is not recursive.
        if (request.path != "/api/bye") {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_byeAt.reset(); // the page is there again (a reload)
        }
        return true;
    }

    void ServeEditorFile(const std::string& strName, httplib::Response& response)
    {
        std::optional<std::string_view> bytes = EditorFile(strName);
        if (!bytes)
            return Refuse(response, 404, "no such file of the editor");
        response.set_content(std::string(*bytes), ContentType(strName));
    }

    EditSession& m_session;
    const Resources m_resources = Resources::Default();
    int m_nPort;
    std::string m_strToken;
    std::string m_strCookie;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Empty while the page counts as open, otherwise the time of its last goodbye.
    std::optional<std::chrono::steady_clock::time_point> m_byeAt;
    bool m_bDone = false;
};

} // namespace

void ServeEditor(EditSession& session, const EditServerSettings& settings)
{
    // Gives the preview routes something to serve before the first change arrives. The empty url
    // selects the site structure's current page.
    session.PublishPreview("");
    // Declared before the stop watch and so destroyed after it, because the watch's callback holds
    // a reference to the server.
    httplib::Server server;
    // Before any thread starts, so that every thread leaves the stop to it.
    std::unique_ptr<StopWatch> stop = WatchForStop([&server] { server.stop(); });
    // bind_to_any_port returns the port it got, or a negative number on failure. A fixed port that
    // cannot be bound is turned into -1 as well, so one test covers both cases.
    int nPort = settings.nPort;
    if (nPort == 0)
        nPort = server.bind_to_any_port(kLoopback);
    else if (!server.bind_to_port(kLoopback, nPort))
        nPort = -1;
    if (nPort <= 0)
        throw InputError(std::string(kLoopback) + ":" + std::to_string(settings.nPort),
                         "cannot listen there (the port is taken or not allowed)");
    // Made only after binding: the real port goes into the address, the cookie's name and the Host
    // check, and with the setting 0 it is not known earlier.
    Editor editor(session, nPort, RandomToken());
    editor.Install(server);

    // The socket is already open, so a browser that connects before listen_after_bind runs waits
    // in its queue.
    const std::string line = editor.Address() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Output to a pipe is buffered in full; without the flush, a program reading the address would
    // not get it while the server runs.
    std::fflush(stdout);
    if (settings.bOpen && !OpenInBrowser(editor.Address()))
        std::fputs("edit: no browser could be opened; open the address above\n", stderr);

    std::thread closer([&] { editor.WatchForClose(server); });
    // Blocks until the closer or the stop watch stops the server. Done has to come before the
    // join, or a closer that is still waiting would never return.
    server.listen_after_bind();
    editor.Done();
    closer.join();
}
