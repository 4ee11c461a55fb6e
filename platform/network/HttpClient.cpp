// Fetches web pages over Qt Network for the HTTP socket. A library of its
// own, loaded the first time a socket fetches a page, so starting the game
// does not pay for loading Qt Network and what it links.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>

#include <zlib.h>

#include "platform/HTTPSocket.h"
#include "platform/plugins/NetworkFunctions.h"

namespace {

using fw::HTTPSocket;

// Qt's network errors folded into the socket's codes.
int32_t ErrorCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        return HTTPSocket::ConnectionError;
    case QNetworkReply::HostNotFoundError:
        return HTTPSocket::HostNotFoundError;
    case QNetworkReply::TimeoutError:
        return HTTPSocket::TimedOutError;
    default:
        return HTTPSocket::OtherError;
    }
}

// Whether the reply is an answer the server really sent: either no error at
// all, or the error Qt derives from a 4xx or 5xx status line, which is no
// failure here: the body of a 404 or a 500 answer is a page like any other.
// Qt uses the same families of codes for troubles of its own (a body it
// failed to decompress came back as UnknownContentError under a 200 status),
// so the status line must say 4xx or 5xx as well.
bool IsAnswer(QNetworkReply::NetworkError error, const QVariant& status)
{
    if (error == QNetworkReply::NoError)
        return true;
    if (!status.isValid() || status.toInt() < 400)
        return false;
    const int value = int(error);
    return (value >= 201 && value <= 299) // statuses 401, 403 to 405, 409, 410 and other 4xx
        || error == QNetworkReply::ProtocolInvalidOperationError // statuses 400 and 418
        || (value >= 401 && value <= 499); // statuses 5xx
}

enum class Decoding { Done, Damaged, TooLong, Unknown };

// Undoes one content coding with zlib. The output stops one byte past
// `limit`, so a small body that inflates to gigabytes costs no more memory
// than a page at the limit. A stream that stops before its end, or bytes
// after it that are not another gzip member, make the body damaged.
Decoding Inflate(const QByteArray& input, bool gzip, int64_t limit, QByteArray& output)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.constData());
    int windowBits = 15 + 16; // gzip
    if (!gzip) {
        // "deflate" is the zlib format, but some servers send the bare
        // deflate data without its two-byte header.
        const bool zlibHeader = input.size() >= 2 && (bytes[0] & 0x0F) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
        windowBits = zlibHeader ? 15 : -15;
    }
    z_stream stream {};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return Decoding::Damaged;
    stream.next_in = const_cast<unsigned char*>(bytes);
    stream.avail_in = uInt(input.size()); // at most the body limit
    output.clear();
    constexpr qsizetype kSlice = 64 * 1024;
    Decoding result = Decoding::Damaged;
    for (;;) {
        const qsizetype used = output.size();
        output.resize(used + kSlice);
        stream.next_out = reinterpret_cast<unsigned char*>(output.data() + used);
        stream.avail_out = uInt(kSlice);
        const int status = inflate(&stream, Z_NO_FLUSH);
        output.resize(used + kSlice - qsizetype(stream.avail_out));
        if (output.size() > limit) {
            result = Decoding::TooLong;
            break;
        }
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0) {
                result = Decoding::Done;
                break;
            }
            // A gzip body may hold several members one after the other.
            if (!gzip || inflateReset(&stream) != Z_OK)
                break;
            continue;
        }
        // Out of input before the end of the stream: the body was cut.
        if (status != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    inflateEnd(&stream);
    return result;
}

// The codings a Content-Encoding header lists, in the order they were
// applied, without "identity" (which changes nothing).
QByteArrayList CodingsOf(const QByteArray& contentEncoding)
{
    QByteArrayList codings;
    for (const QByteArray& coding : contentEncoding.split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            codings << name;
    }
    return codings;
}

// The body as the server meant it, from the bytes that came over the wire.
// Only the codings the request offered are undone; any other leaves bytes
// that are not the page.
Decoding Decode(const QByteArrayList& codings, const QByteArray& body, int64_t limit, QByteArray& page)
{
    if (codings.isEmpty() || body.isEmpty()) {
        // An empty body announced as compressed is still empty: there is
        // nothing to decode (servers do this for an empty answer).
        page = body;
        return Decoding::Done;
    }
    if (codings.size() > 1)
        return Decoding::Unknown;
    if (codings[0] == "gzip" || codings[0] == "x-gzip")
        return Inflate(body, true, limit, page);
    if (codings[0] == "deflate")
        return Inflate(body, false, limit, page);
    return Decoding::Unknown;
}

class HttpClient {
public:
    HttpClient(const HttpClientEvents& events, int64_t limit)
        : m_events(events)
        , m_limit(limit)
    {
    }

    ~HttpClient() { Abandon(); }

    void Get(const std::string& url)
    {
        Abandon();
        uint64_t request = ++m_generation;
        m_body.clear();
        QUrl qurl(QString::fromStdString(url));
        QString scheme = qurl.scheme().toLower();
        if (!qurl.isValid() || qurl.host().isEmpty() || (scheme != "http" && scheme != "https")) {
            // Qt would also read file: and qrc: addresses; an HTTP socket
            // fetches web pages only. The failure is still reported from the
            // event loop, as any other would be.
            m_pendingFailure = true;
            QTimer::singleShot(0, Manager(), [this, request] {
                if (request != m_generation || !m_pendingFailure)
                    return;
                m_pendingFailure = false;
                m_events.Error(m_events.Context, HTTPSocket::OtherError);
            });
            return;
        }
        QNetworkRequest networkRequest(qurl);
        // Offering the codings ourselves keeps Qt from undoing them: Qt's own
        // decompression reports a damaged or cut body as a complete page (or
        // as an empty one), and lets a small body inflate far past the limit
        // before anything can look at it. Finish decodes the body instead.
        networkRequest.setRawHeader("Accept-Encoding", "gzip, deflate");
        m_reply = Manager()->get(networkRequest);
        QNetworkReply* reply = m_reply;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, Manager(), [this, reply] {
            if (reply != m_reply)
                return;
            // A declared length over the limit stops the request before any
            // of the body is read.
            QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_limit)
                FailOversize();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, Manager(), [this, reply] {
            if (reply != m_reply)
                return;
            ReadAvailable();
        });
        QObject::connect(reply, &QNetworkReply::finished, Manager(), [this, reply] {
            if (reply != m_reply)
                return;
            Finish();
        });
    }

    // Drops the request in progress so that it raises nothing.
    void Abandon()
    {
        ++m_generation;
        m_pendingFailure = false;
        if (m_reply) {
            QNetworkReply* reply = m_reply;
            m_reply = nullptr;
            QObject::disconnect(reply, nullptr, m_manager.get(), nullptr);
            reply->abort();
            reply->deleteLater();
        }
        m_body.clear();
    }

    bool IsConnected() const { return m_reply != nullptr || m_pendingFailure; }

private:
    QNetworkAccessManager* Manager()
    {
        if (!m_manager) {
            m_manager = std::make_unique<QNetworkAccessManager>();
            // The desktop's proxy settings are not used: the request goes
            // straight to the server.
            m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        }
        return m_manager.get();
    }

    void ReadAvailable()
    {
        // Read in slices so the body never grows past the limit by more than
        // the check needs.
        while (m_reply && m_reply->bytesAvailable() > 0) {
            qint64 room = m_limit - m_body.size();
            QByteArray slice = m_reply->read(room + 1);
            if (slice.isEmpty())
                break;
            m_body += slice;
            if (m_body.size() > m_limit) {
                FailOversize();
                return;
            }
        }
    }

    void FailOversize()
    {
        Abandon();
        m_events.Error(m_events.Context, HTTPSocket::OtherError);
    }

    void Finish()
    {
        ReadAvailable();
        if (!m_reply)
            return; // the body went over the limit and was reported
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        const QNetworkReply::NetworkError error = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant declaredLength = reply->header(QNetworkRequest::ContentLengthHeader);
        const QByteArrayList codings = CodingsOf(reply->rawHeader("Content-Encoding"));
        auto headers = reply->rawHeaderPairs();
        reply->deleteLater();
        QByteArray body = m_body;
        m_body.clear();

        // The calls below are the last: the handler they raise may destroy
        // this client.
        if (!IsAnswer(error, status)) {
            m_events.Error(m_events.Context, ErrorCode(error));
            return;
        }
        // Qt hands over the bytes it has when the server closes early on a
        // 4xx or 5xx answer. Fewer bytes than announced is a connection lost
        // before the body was complete, as Qt itself says of a 200 answer.
        if (declaredLength.isValid() && body.size() < declaredLength.toLongLong()) {
            m_events.Error(m_events.Context, HTTPSocket::ConnectionError);
            return;
        }
        // A body that will not decode, or that decodes past the limit, is no
        // page either: the connection worked, so it is "any other failure".
        QByteArray page;
        if (Decode(codings, body, m_limit, page) != Decoding::Done) {
            m_events.Error(m_events.Context, HTTPSocket::OtherError);
            return;
        }
        if (!codings.isEmpty()) {
            // The announced length counted the encoded bytes, not the page's.
            headers.erase(std::remove_if(headers.begin(), headers.end(),
                              [](const auto& line) { return line.first.compare("Content-Length", Qt::CaseInsensitive) == 0; }),
                headers.end());
        }
        for (const auto& [name, value] : headers)
            m_events.Header(m_events.Context, name.constData(), size_t(name.size()), value.constData(), size_t(value.size()));
        m_events.Page(m_events.Context, status.isValid() ? status.toInt() : 0, page.constData(), size_t(page.size()));
    }

    HttpClientEvents m_events;
    int64_t m_limit;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    uint64_t m_generation = 0;
    bool m_pendingFailure = false;
};

void* Create(const HttpClientEvents* events, int64_t limit)
{
    return new HttpClient(*events, limit);
}

void Get(void* client, const char* url)
{
    static_cast<HttpClient*>(client)->Get(url);
}

void Abandon(void* client)
{
    static_cast<HttpClient*>(client)->Abandon();
}

bool IsConnected(void* client)
{
    return static_cast<HttpClient*>(client)->IsConnected();
}

void Destroy(void* client)
{
    delete static_cast<HttpClient*>(client);
}

} // namespace

TAVRINE_PLUGIN_TABLE(NetworkFunctions {
    .Create = &Create,
    .Get = &Get,
    .Abandon = &Abandon,
    .IsConnected = &IsConnected,
    .Destroy = &Destroy,
})
