/*
 * Runs one HTTP GET through libcurl's multi interface, so the calling thread keeps control between
 * network steps. Perform drives curl_multi_perform in a loop, and libcurl calls OnHeader and
 * OnBody, which pass through Guarded to HeaderLine and the listener. When no data is ready, the
 * loop asks the listener's Waiting, checks the stall clock, then polls. Session holds everything
 * the loop and the callbacks share, and Perform resets its per-transfer fields each time.
 * Interrupt sets an atomic flag and wakes the poll from another thread.
 */
#include "platform/CurlHttpGet.h"

#include "platform/CurlError.h"
#include "platform/NetworkLibrary.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// The longest the loop sleeps before it looks at the stall clock again.
constexpr std::chrono::milliseconds kLongestWait(1000);

// Case folding is ASCII only, which is enough for header names; a text shorter than the prefix
// never matches.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(a) == lower(b);
           });
}

// Trailing CR and LF are removed too, because header lines arrive with their line end.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Only a string made wholly of digits counts: "12abc", "-5" and a value too large for 64 bits all
// give -1, the "not given" length.
std::int64_t ParseContentLength(std::string_view text)
{
    std::int64_t value = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return -1;
    return value;
}

}

struct CurlHttpGet::Session
{
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    // libcurl writes its detailed message here, and Perform empties it first so that a message
    // from an earlier transfer is never reported.
    char error[CURL_ERROR_SIZE] = {};
    HttpTimeouts timeouts;
    // This is atomic because Interrupt may set it from any thread. Nothing clears it, so every
    // later Perform stops at once.
    std::atomic<bool> interrupted{false};

    // The running Perform.
    CurlHttpGetListener* listener = nullptr;
    // Holds an exception thrown inside a callback; Perform throws it again after libcurl has
    // returned.
    std::exception_ptr failure;
    // Set whenever a callback told libcurl to stop, whether by returning false or by throwing.
    bool stoppedByListener = false;
    // Records when a callback last ran; the stall timeout is measured from here.
    Clock::time_point lastActivity;

    // The header block being read.
    std::string contentType;
    std::int64_t contentLength = -1;
    // Once the final header block has gone to the listener, later header lines are ignored.
    bool headersReported = false;

    bool HeaderLine(std::string_view line);
    template <typename Step>
    size_t Guarded(size_t length, Step step);

    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
};

bool CurlHttpGet::Session::HeaderLine(std::string_view line)
{
    if (headersReported)
        return true;  // trailers of a chunked answer
    // A status line starts a new header block, so values from an interim answer are dropped.
    if (StartsWithNoCase(line, "HTTP/")) {
        contentType.clear();
        contentLength = -1;
        return true;
    }
    if (StartsWithNoCase(line, "content-type:")) {
        // 13 is the length of "content-type:"; the value keeps its case.
        contentType = Trimmed(line.substr(13));
        return true;
    }
    if (StartsWithNoCase(line, "content-length:")) {
        // 15 is the length of "content-length:".
        contentLength = ParseContentLength(Trimmed(line.substr(15)));
        return true;
    }
    if (line != "\r\n" && line != "\n")
        return true;  // any other header

    // An empty line ends a header block, and the status code tells whether that block was the
    // final answer.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200)
        return true;  // an interim answer; the real one follows
    headersReported = true;
    return listener->HeadersArrived(status, contentType, contentLength);
}

// libcurl's callbacks: no exception may cross the C library, so a failure is
// kept, the transfer stopped, and the exception thrown again after libcurl
// has returned.
template <typename Step>
size_t CurlHttpGet::Session::Guarded(size_t length, Step step)
{
    // goOn stays false when step throws, so an exception stops the transfer just as a refusal
    // does.
    bool goOn = false;
    try {
        goOn = step();
    } catch (...) {
        failure = std::current_exception();
    }
    // Any callback counts as activity, so arriving data restarts the stall clock.
    lastActivity = Clock::now();
    if (goOn)
        return length;
    // Returning a count other than the length handed in makes libcurl abort the transfer.
    stoppedByListener = true;
    return 0;
}

size_t CurlHttpGet::Session::OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* session = static_cast<Session*>(user);
    size_t length = size * count;
    return session->Guarded(length, [&] { return session->HeaderLine(std::string_view(data, length)); });
}

size_t CurlHttpGet::Session::OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* session = static_cast<Session*>(user);
    size_t length = size * count;
    return session->Guarded(length, [&] {
        return session->listener->BodyArrived(reinterpret_cast<const unsigned char*>(data), length);
    });
}

CurlHttpGet::CurlHttpGet(const std::string& userAgent, const HttpTimeouts& timeouts) : session(std::make_unique<Session>())
{
    // Harmless when the program has started the library already.
    StartNetworkLibrary();
    session->timeouts = timeouts;
    session->easy = curl_easy_init();
    session->multi = curl_multi_init();
    session->headers = curl_slist_append(nullptr, "Accept: */*");
    // Frees whichever of the three were made, then throws; the Session itself is released by its
    // unique_ptr.
    if (!session->easy || !session->multi || !session->headers) {
        curl_slist_free_all(session->headers);
        curl_multi_cleanup(session->multi);
        curl_easy_cleanup(session->easy);
        throw CurlError(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    }

    CURL* easy = session->easy;
    // Keeps libcurl from using signals, which are process-wide and unreliable when several threads
    // run.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Each transfer opens its own connection and closes it when finished.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // A proxy's answer to CONNECT never reaches OnHeader, so HeaderLine sees only the server's
    // headers.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, session->headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, session->error);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Session::OnHeader);
    // OnHeader and OnBody cast this pointer back to the Session, which lives on the heap for the
    // object's whole lifetime.
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, session.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Session::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, session.get());
    // Reads as large as one hand-off to the GUI thread: fewer callbacks and
    // system calls on fast links, and no later delivery on slow ones.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
}

// Perform's Detach has already taken the easy handle out of the multi handle. The header list goes
// last because the easy handle refers to it.
CurlHttpGet::~CurlHttpGet()
{
    curl_multi_cleanup(session->multi);
    curl_easy_cleanup(session->easy);
    curl_slist_free_all(session->headers);
}

bool CurlHttpGet::Perform(const std::string& url, CurlHttpGetListener& listener)
{
    Session& s = *session;
    // The Session is reused from call to call, so everything the callbacks set is reset before
    // this transfer.
    s.listener = &listener;
    s.failure = nullptr;
    s.stoppedByListener = false;
    s.headersReported = false;
    s.contentType.clear();
    s.contentLength = -1;
    s.error[0] = '\0';

    CURLcode setUrl = curl_easy_setopt(s.easy, CURLOPT_URL, url.c_str());
    if (setUrl != CURLE_OK)
        throw CurlError(curl_easy_strerror(setUrl));
    CURLMcode added = curl_multi_add_handle(s.multi, s.easy);
    if (added != CURLM_OK)
        throw CurlError(curl_multi_strerror(added));
    // Removes the easy handle on every way out, whether by return or by throw, so the next Perform
    // can add it again.
    struct Detach
    {
        Session& s;
        ~Detach() { curl_multi_remove_handle(s.multi, s.easy); }
    } detach{s};

    s.lastActivity = Clock::now();
    CURLcode result = CURLE_OK;
    for (bool done = false; !done;) {
        // Checked on every round, so an Interrupt during a poll takes effect as soon as the poll
        // wakes.
        if (s.interrupted)
            return false;
        int running = 0;
        CURLMcode performed = curl_multi_perform(s.multi, &running);
        if (performed != CURLM_OK)
            throw CurlError(curl_multi_strerror(performed));
        int left = 0;
        // Drains every queued message; only a CURLMSG_DONE ends the loop, and it carries the
        // transfer's result.
        while (CURLMsg* message = curl_multi_info_read(s.multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        }
        // A stopped transfer may not have posted its done message yet, but there is nothing more
        // to wait for.
        if (done || s.stoppedByListener)
            break;

        std::chrono::milliseconds wait = kLongestWait;
        Clock::time_point listenerCalled = Clock::now();
        if (!listener.Waiting(wait))
            return false;
        // Moves the stall clock forward by the time the listener took, so a slow listener never
        // counts as a stall.
        s.lastActivity += Clock::now() - listenerCalled;
        auto idle = Clock::now() - s.lastActivity;
        // If no callback has run for the whole stall timeout, the transfer fails as timed out.
        if (idle >= s.timeouts.stall)
            throw CurlError(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
        auto stallLeft = std::chrono::duration_cast<std::chrono::milliseconds>(s.timeouts.stall - idle);
        // For example, with a stall of 60000 ms and 59500 ms idle, 500 ms remain, so the poll
        // waits 500 ms. A wait the listener set to 0 becomes 1 ms, and no wait exceeds 1000 ms.
        wait = std::clamp(std::min(wait, stallLeft), std::chrono::milliseconds(1), kLongestWait);
        // Sleeps until the sockets have something, the wait runs out, or Interrupt calls
        // curl_multi_wakeup.
        curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }

    // An exception from a callback takes precedence over every other outcome.
    if (s.failure)
        std::rethrow_exception(s.failure);
    // An interrupt that lands after the last round also gives false rather than success.
    if (s.stoppedByListener || s.interrupted)
        return false;
    // libcurl's detailed message is preferred to the generic text for the code, and a failed
    // connection is flagged so that callers can tell it apart.
    if (result != CURLE_OK)
        throw CurlError(s.error[0] ? s.error : curl_easy_strerror(result), result == CURLE_COULDNT_CONNECT);
    return true;
}

void CurlHttpGet::Interrupt()
{
    // The flag is set before the wakeup, so the woken loop sees it at its next check.
    session->interrupted = true;
    curl_multi_wakeup(session->multi);
}
