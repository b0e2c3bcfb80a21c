#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class QLineEdit;

namespace tepali {

/// Keeps the digits of an edited code: drops every other character and, when more than `length`
/// remain, keeps a freshly pasted code whole instead of the old one.
QString filterCode(const QString& previous, const QString& edited, int length);

/// The entry of a six-digit code: six boxes drawn under one invisible digits-only text field
/// ("campo-codigo") that takes the focus as soon as it is shown.
class TepaliCodeField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 6;

    explicit TepaliCodeField(QWidget* parent = nullptr);

    QString code() const;
    void setCode(const QString& code);
    /// Draws every box in the danger colour.
    void setError(bool error);

Q_SIGNALS:
    void codeChanged(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// How one box's border looks.
    struct BoxLook {
        QColor border;
        qreal width;
    };

    /// The looks the boxes should have now.
    QList<BoxLook> targetLooks() const;
    /// Starts moving the boxes from how they look now to their target looks.
    void restyle();

    QLineEdit* m_field;
    QVariantAnimation* m_change;
    QList<BoxLook> m_from;
    QList<BoxLook> m_to;
    QString m_previous;
    bool m_error = false;
};

} // namespace tepali
