#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "tepali_core/release/app_update.h"

class QBoxLayout;
class QPushButton;

namespace tepali {

/// The band across the top of every page that offers a newer build ("aviso-actualizacion"): in
/// brand purple with "Después" ("aviso-actualizacion-despues") and "Actualizar"
/// ("aviso-actualizacion-actualizar"), or, for a mandatory update, in red with "Actualizar" only.
/// From 620 logical pixels wide the texts and the buttons share one row; narrower, the buttons sit
/// right-aligned under the texts.
class AppUpdateBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowFrom = 620;

    AppUpdateBanner(const AppUpdate& update, const QString& title, std::function<void()> onLater,
                    std::function<void()> onUpdate, QWidget* parent = nullptr);

    /// Whether the texts and the buttons share one row.
    bool inOneRow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    bool m_mandatory;
    QBoxLayout* m_layout;
};

} // namespace tepali
