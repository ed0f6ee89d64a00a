/*
 * Sends form posts with libcurl: each PostForm call builds its own easy handle, encodes the
 * fields, sets protocols, limits and verification, gathers the answer through AppendBody into a
 * capped TBodySink and maps the outcome to a THttpAnswer. curl_global_init runs once per process,
 * from the first transport built.
 */
#include "service/CurlTransport.h"

#include "service/FormEncoding.h"
#include "service/Utf8Repair.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace vantrel {

namespace {

struct TBodySink {
    std::string Body;
    bool TooLarge = false;
};

// The cap is checked before appending, so the body never exceeds kMaxBodyBytes; returning fewer
// bytes than offered aborts the transfer, and TooLarge lets PostForm tell this from other
// failures.
size_t AppendBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TBodySink*>(user);
    size_t bytes = size * count;
    if (sink->Body.size() + bytes > TCurlTransport::kMaxBodyBytes) {
        sink->TooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    sink->Body.append(data, bytes);
    return bytes;
}

void GlobalInitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

TCurlTransport::TCurlTransport(std::string caFile) : FCaFile(std::move(caFile))
{
    GlobalInitOnce();
}

THttpAnswer TCurlTransport::PostForm(const std::string& url, const THttpForm& fields, const THttpOptions& options)
{
    THttpAnswer answer;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return answer; // no answer object: status 0, empty body
    // CURLOPT_POSTFIELDS does not copy the data, so body must live until curl_easy_perform
    // returns.
    std::string body = EncodeForm(fields);
    TBodySink sink;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which matters when requests run on several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_USERAGENT, options.UserAgent.c_str());
    // e.g. 5000 ms to connect and 10000 ms for the answer give a 15000 ms limit on the whole
    // transfer.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.ConnectTimeoutMs);
    // The answer's time-out counts from the connection: the whole request may take both.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.ConnectTimeoutMs + options.ResponseTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!FCaFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, FCaFile.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        answer.Status = 0;
        // The size check comes first because the aborted write would otherwise show only as a
        // generic libcurl write error.
        if (sink.TooLarge)
            answer.Body = "réponse du serveur trop volumineuse";
        else
            answer.Body = RepairUtf8(error[0] ? std::string(error) : std::string(curl_easy_strerror(rc)));
        return answer;
    }
    // A completed transfer keeps its HTTP status and body whatever the code; only 2xx sets Ok, so
    // a 404 comes back with Status 404, its body and Ok false.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    answer.Status = static_cast<int>(status);
    answer.Body = RepairUtf8(sink.Body);
    answer.Ok = status >= 200 && status <= 299;
    return answer;
}

} // namespace vantrel
