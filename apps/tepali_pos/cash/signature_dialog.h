#pragma once

#include <optional>

#include <QString>

#include "tepali_core/cash/cash_signature.h"
#include "tepali_ui/widgets/window_layer.h"

class QLabel;
class QPushButton;

namespace tepali {

class SignaturePad;

/// The full-screen pad on which the worker who closes the cash signs ("Firma para cerrar la
/// caja"). "Firmar y cerrar caja" is enabled only while the drawing makes a signature that
/// `CashSignature::isEnough` accepts, decided each time a stroke ends. It answers that signature, or
/// nothing by the back button; a click outside the pad does not close it. The pad takes its size
/// when the dialog opens and keeps it while open, so every stroke has the same scale.
class SignatureDialog : public WindowLayer {
    Q_OBJECT
public:
    static constexpr int kMaxPadWidth = 900;

    /// `subtitle` is "Efectivo contado: " and the counted amount; `signer` the closing worker's name.
    SignatureDialog(QWidget* context, QString signer, QString subtitle);

    const QString& signer() const { return m_signer; }
    const QString& subtitle() const { return m_subtitle; }

    /// The answer once closed.
    const std::optional<CashSignature>& outcome() const { return m_outcome; }

protected:
    void layOut() override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<CashSignature> _signature() const;
    void _clear();
    void _confirm();
    void onStrokeEnded();
    void redraw();

    QString m_signer;
    QString m_subtitle;
    bool m_enough = false;
    bool m_padSized = false;
    std::optional<CashSignature> m_outcome;
    QWidget* m_page;
    SignaturePad* m_pad;
    QPushButton* m_clear;
    QPushButton* m_confirm;
    QLabel* m_missing;
};

} // namespace tepali
