#pragma once

#include <functional>

#include <QString>
#include <QWidget>

namespace tepali {

/// The page shown when the program cannot open: an error icon, "No se pudo abrir Tepali POS" and
/// the reason, centred, with "Reintentar" (key "reintentar") and "Borrar datos de este equipo y
/// volver a vincular" (key "borrar-datos-del-equipo") below it. A button shows only when it has an
/// action: where neither would help, the page offers none.
class FailurePage : public QWidget {
    Q_OBJECT
public:
    /// An empty `error` reads "Error desconocido".
    explicit FailurePage(const QString& error, std::function<void()> onRetry = {},
                         std::function<void()> onReset = {}, QWidget* parent = nullptr);
};

} // namespace tepali
