#include "platform/EmbeddedFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

QString EmbeddedFont::folder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts"));
}

QString EmbeddedFont::install(const QString& fileName, const QString& family) {
    // Loading the same file twice would register a second copy of its faces.
    static QHash<QString, QString> cargadas;
    const QString ruta = QDir(folder()).filePath(fileName);
    auto it = cargadas.find(ruta);
    if (it == cargadas.end()) {
        const int id = QFontDatabase::addApplicationFont(ruta);
        const QStringList familias =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        // A face of a larger family is also declared under a family of its own ("Open Sans
        // Extrabold" beside "Open Sans"), listed last. Only that one names this face: the broad
        // family would resolve to the system's regular face wherever the family is installed.
        it = cargadas.insert(ruta, familias.isEmpty() ? QString() : familias.last());
    }
    // Qt keeps a substitute once, however often it is inserted.
    if (!it->isEmpty())
        QFont::insertSubstitution(family, *it);
    return *it;
}
