#pragma once

#include <QString>
#include <QWidget>

namespace tepali {

/// The page shown while the device's data opens: a turning ring above the text ("texto-cargando"),
/// both centred.
class LoadingPage : public QWidget {
    Q_OBJECT
public:
    explicit LoadingPage(const QString& text, QWidget* parent = nullptr);
};

} // namespace tepali
