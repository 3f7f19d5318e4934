#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

class QNetworkReply;

// The tile pictures of one map item. Installed tiles (local files) are read when first asked
// for; any other address is fetched in the background and announced by `tileLoaded` when it
// arrives. A tile that cannot be had (no network, an answer that is not a picture) stays empty
// and is not asked for again by the same cache.
class TileCache : public QObject {
    Q_OBJECT

public:
    // Tiles kept in memory: a few screens' worth.
    static constexpr int kCapacity = 192;

    // Without a network access manager the cache makes its own on the first online request.
    explicit TileCache(QObject* parent = nullptr);

    void setNetworkAccessManager(QNetworkAccessManager* manager) { network_ = manager; }

    // The picture at `url` when it is at hand: read now for a local file, or null while an
    // online tile is on its way (the request starts here) or after it failed.
    QImage tile(const QUrl& url);
    // Only what is already in memory or installed; never starts a request.
    QImage installedTile(const QUrl& url);

    bool isPending(const QUrl& url) const { return pending_.contains(url); }
    bool hasFailed(const QUrl& url) const { return failed_.contains(url); }

signals:
    void tileLoaded(const QUrl& url);

private:
    void request(const QUrl& url);
    void finished(QNetworkReply* reply, const QUrl& url);

    QCache<QUrl, QImage> images_{kCapacity};
    QSet<QUrl> pending_;
    QSet<QUrl> failed_;
    QPointer<QNetworkAccessManager> network_;
};
