#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace fixture {

// Every statement handed to the connection while it lives, in the order issued, so a test can
// tell how often something was read.
class SentenciasVistas {
public:
    SentenciasVistas();
    ~SentenciasVistas();
    SentenciasVistas(const SentenciasVistas&) = delete;
    SentenciasVistas& operator=(const SentenciasVistas&) = delete;

    const QStringList& textos() const { return textos_; }
    // By route id, how often a route's own comments and its shared comments were read.
    QMap<qint64, int> lecturasPropias() const;
    QMap<qint64, int> lecturasCompartidas() const;
    void olvidar() { textos_.clear(); }

private:
    QMap<qint64, int> lecturas(const QString& comienzo) const;
    QStringList textos_;
};

} // namespace fixture
