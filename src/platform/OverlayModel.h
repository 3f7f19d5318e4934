#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointF>

class OverlayElement;

// The overlay elements a screen shows, bottom first, as rows of a list model: adding or removing
// one element announces that one row, so the screen makes or drops the item of that element alone
// and never rebuilds the others. Each item follows its element's own transform signal, so a
// sensor reading moves the items without touching the model at all.
class OverlayModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { ElementRole = Qt::UserRole + 1 };

    explicit OverlayModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Adding an element that is already here, or removing one that is not, changes nothing.
    void add(OverlayElement* element);
    void remove(OverlayElement* element);
    // Shows exactly `elements`, bottom first, in as few row changes as it takes: rows of elements
    // that stay are kept (moved when their order changes), so their items are not made again;
    // only the rows of elements that come or go are announced.
    void setElements(const QList<OverlayElement*>& elements);
    QList<OverlayElement*> elements() const { return elements_; }

    // The shown picture whose touch target holds `point`: its drawn area, widened about its
    // centre to at least `minSide` on each side of the screen, whatever its scale. Where several
    // targets hold the point, the picture whose centre is nearest wins; the upper on a tie.
    // Null when no target holds it. Labels take no taps.
    OverlayElement* pictureAt(QPointF point, double minSide) const;

private:
    // An element deleted by its owner while still here goes with its row.
    void forget(OverlayElement* element);
    void seguir(OverlayElement* element);

    QList<OverlayElement*> elements_;
};
