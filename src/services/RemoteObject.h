#pragma once

#include "services/AsyncToken.h"
#include "services/GatewayAnswer.h"
#include "services/Operation.h"
#include "services/amf/AmfMessage.h"
#include "services/amf/AmfValue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The client of a remote service reached by AMF remoting over HTTP. Each call is one POST of
// "application/x-amf" to the endpoint; before the first one the client connects with a ping
// and keeps the client id the server gives. A call returns a token at once; its result or fault
// arrives later on the event thread. No answer in time, a network or TLS error, an HTTP status
// other than 200 (redirects included), an answer over the size limit or one that does not
// decode all end as a fault of the call and leave the client as it was.
class RemoteObject : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultRequestTimeoutMs = 15'000;
    static constexpr qint64 defaultMaxAnswerBytes = 1024 * 1024;

    // Without a network access manager the client makes one of its own. A given one must
    // outlive the client, or at least its calls.
    explicit RemoteObject(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    // Calls still in flight are dropped: their tokens go with the client, unanswered.
    ~RemoteObject() override;

    QString destination() const { return destination_; }
    void setDestination(const QString& destination) { destination_ = destination; }
    QString source() const { return source_; }
    void setSource(const QString& source) { source_ = source; }
    QUrl endpoint() const { return endpoint_; }
    // A new endpoint forgets the connection and whatever the old gateway asked to append.
    void setEndpoint(const QUrl& endpoint);
    // Where the next request goes: the endpoint with the text the gateway asked to append.
    QUrl requestUrl() const;
    int requestTimeout() const { return requestTimeoutMs_; }
    void setRequestTimeout(int milliseconds) { requestTimeoutMs_ = milliseconds; }
    qint64 maxAnswerBytes() const { return maxAnswerBytes_; }
    void setMaxAnswerBytes(qint64 bytes) { maxAnswerBytes_ = bytes; }
    // With conversion off every result is plain data, whatever the operation declares.
    bool convertResults() const { return convertResults_; }
    void setConvertResults(bool convert) { convertResults_ = convert; }

    void addOperation(const Operation& operation);
    bool hasOperation(const QString& name) const { return operations_.contains(name); }

    bool connected() const { return connected_; }
    // The id the server gave at connection; empty before, or when it gave none.
    QString clientId() const { return clientId_; }

    AsyncToken* send(const QString& operation, const QList<AmfValue>& arguments);

private:
    struct Pending {
        QPointer<QNetworkReply> reply;
        QPointer<AsyncToken> token; // null for the ping
        QString operation;
        int responseIndex = 0;
        QTimer* timer = nullptr;
    };

    void connectToGateway();
    void startRequest(AmfMessage message, AsyncToken* token);
    void watch(QNetworkReply* reply);
    void checkSize(QNetworkReply* reply);
    // Takes the request of `reply` off the ones in flight, its timer stopped; none when it is
    // no longer in flight.
    std::optional<Pending> takePending(QNetworkReply* reply);
    void finished(QNetworkReply* reply);
    // Drops a request that has not finished; its call ends with the fault.
    void abandon(QNetworkReply* reply, const Fault& fault);
    void complete(const Pending& pending, const GatewayAnswer& answer);
    void connectionDone(const GatewayAnswer& answer);
    void callDone(const Pending& pending, const GatewayAnswer& answer);
    void failLater(AsyncToken* token, const Fault& fault);
    void applyAppend(const QString& text);

    QNetworkAccessManager* network_;
    QString destination_;
    QString source_;
    QUrl endpoint_;
    QString appended_;
    int requestTimeoutMs_ = defaultRequestTimeoutMs;
    qint64 maxAnswerBytes_ = defaultMaxAnswerBytes;
    bool convertResults_ = false;
    QHash<QString, Operation> operations_;

    bool connected_ = false;
    bool connecting_ = false;
    QString clientId_;
    int lastResponseIndex_ = 0;
    // Calls made before the connection was up, in the order made.
    QList<std::pair<AmfMessage, QPointer<AsyncToken>>> waiting_;
    QHash<QNetworkReply*, Pending> inFlight_;
};
