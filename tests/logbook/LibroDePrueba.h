#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ListaObjetos;
class QObject;

namespace libro {

// A user database from an earlier run: the user tables, the active profile "Rocas" (id 1), a
// second profile "Ana" (id 2) and the given rows.
QString usuarioPreparado(const QString& filas = QString());

// Outside texts that would break or change a statement if they were joined into its text.
const QStringList& textosHostiles();

// One text per element of a list model, in order.
QStringList textos(const ListaObjetos& lista, const std::function<QString(QObject*)>& texto);

// "kind:id" for the schools, sectors and routes of a mixed list.
QStringList claseEId(const ListaObjetos& lista);

} // namespace libro
