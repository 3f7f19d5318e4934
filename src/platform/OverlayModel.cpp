#include "platform/OverlayModel.h"

#include "platform/OverlayElement.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

OverlayModel::OverlayModel(QObject* parent) : QAbstractListModel(parent) {}

int OverlayModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(elements_.size());
}

QVariant OverlayModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != ElementRole)
        return {};
    return QVariant::fromValue(static_cast<QObject*>(elements_[index.row()]));
}

QHash<int, QByteArray> OverlayModel::roleNames() const {
    return {{ElementRole, QByteArrayLiteral("elemento")}};
}

void OverlayModel::add(OverlayElement* element) {
    if (!element || elements_.contains(element))
        return;
    const int fila = static_cast<int>(elements_.size());
    beginInsertRows(QModelIndex(), fila, fila);
    elements_.append(element);
    endInsertRows();
    // The pointer is kept, not taken from the signal: by then the object is a mere QObject.
    connect(element, &QObject::destroyed, this, [this, element] { forget(element); });
}

void OverlayModel::remove(OverlayElement* element) {
    const auto fila = elements_.indexOf(element);
    if (fila < 0)
        return;
    disconnect(element, &QObject::destroyed, this, nullptr);
    beginRemoveRows(QModelIndex(), static_cast<int>(fila), static_cast<int>(fila));
    elements_.removeAt(fila);
    endRemoveRows();
}

void OverlayModel::forget(OverlayElement* element) {
    const auto fila = elements_.indexOf(element);
    if (fila < 0)
        return;
    beginRemoveRows(QModelIndex(), static_cast<int>(fila), static_cast<int>(fila));
    elements_.removeAt(fila);
    endRemoveRows();
}

OverlayElement* OverlayModel::pictureAt(QPointF point, double minSide) const {
    OverlayElement* mejor = nullptr;
    double menor = std::numeric_limits<double>::infinity();
    for (OverlayElement* e : elements_) {
        if (!e->isPicture() || !e->shown() || !e->transform().isInvertible())
            continue;
        const double w2 = e->naturalWidth() / 2;
        const double h2 = e->naturalHeight() / 2;
        // In the picture's own frame, where the transform's uniform scale shrinks or widens the
        // finger's reach alike on both axes.
        const double escala = std::abs(e->scale()) > 0 ? std::abs(e->scale()) : 1;
        const double alcanceX = std::max(w2, minSide / 2 / escala);
        const double alcanceY = std::max(h2, minSide / 2 / escala);
        const QPointF local = e->transform().inverted().map(point);
        if (std::abs(local.x() - w2) > alcanceX || std::abs(local.y() - h2) > alcanceY)
            continue;
        const double distancia = QLineF(e->transform().map(QPointF(w2, h2)), point).length();
        // On a tie the upper one, the picture that is seen.
        if (distancia <= menor) {
            menor = distancia;
            mejor = e;
        }
    }
    return mejor;
}
