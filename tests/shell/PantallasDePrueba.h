#pragma once

#include "platform/ScreenBuilder.h"
#include "platform/ScreenController.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ViewNavigator;

// A screen builder that builds nothing visible: it records, in order, every controller and item
// it makes, every handler the navigator runs, every screen it gets back and where it is asked to
// show a kept one.
class PantallasDePrueba : public ScreenBuilder {
public:
    class Pantalla : public ScreenController {
    public:
        Pantalla(PantallasDePrueba& registro, QString kind)
            : registro_(registro), kind_(std::move(kind)) {}
        void creationComplete() override;
        void deactivate() override { registro_.eventos << QStringLiteral("dejar ") + kind_; }
        QString kind() const { return kind_; }

    private:
        PantallasDePrueba& registro_;
        QString kind_;
    };

    ScreenController* createController(const QString& kind) override;
    QObject* createItem(const QString& kind, ScreenController* controller, QString& error) override;
    void destroy(ScreenController* controller, QObject* item) override;
    void place(QObject* item, Place where) override;

    // Name of an entry's data object as the events show it: "-" for none.
    static QString nombreDe(const QObject* data);

    QStringList eventos;
    QString kindQueFalla; // its item cannot be built
    // Runs inside the creation handler of the next screen built, once.
    std::function<void(Pantalla&)> alCrear;
    std::vector<QPointer<ScreenController>> creados;
    int vivos = 0;
};

// A screen as the navigator would build it: attached to `navegador` with its data, then created.
template <class T> std::unique_ptr<T> crearPantalla(ViewNavigator& navegador, QObject* data) {
    auto vista = std::make_unique<T>();
    vista->attach(&navegador, data);
    vista->creationComplete();
    return vista;
}
