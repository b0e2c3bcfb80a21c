#pragma once

#include <optional>

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNetworkReply;

namespace tepali {

/// A picture loaded from a network address, drawn to cover its box with rounded corners. Without
/// an address and after a failure it shows the fallback letter, large and grey, on a light
/// background; while loading, the light background alone, or the letter as well when asked. A failure is
/// marked once, right after the event that reported it, and stays until the address changes: then the new
/// address is tried.
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    NetworkImage(QString letter, qreal radius, QWidget* parent = nullptr);
    ~NetworkImage() override;

    /// Loads `address` unless it is the one already shown; none shows the letter.
    void setAddress(const std::optional<QString>& address);
    /// Grey at 60 % opacity: the product cannot be sold now.
    void setGreyed(bool greyed);
    void setLetter(const QString& letter);
    void setLetterPixelSize(int size) { m_letterSize = size; }
    /// Whether the letter shows while the picture is on its way.
    void setLetterWhileLoading(bool shown) { m_letterWhileLoading = shown; }

    const std::optional<QString>& address() const { return m_address; }
    const QString& letter() const { return m_letter; }
    bool failed() const { return m_failed; }
    /// Whether the picture arrived and is drawn.
    bool loaded() const { return !m_picture.isNull(); }

Q_SIGNALS:
    /// The picture arrived, or the letter took its place for good.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void finish(QNetworkReply* reply);

    QString m_letter;
    qreal m_radius;
    int m_letterSize = 40;
    bool m_letterWhileLoading = false;
    bool m_greyed = false;
    std::optional<QString> m_address;
    bool m_failed = false;
    QPixmap m_picture;
    QPixmap m_greyPicture;
    QPointer<QNetworkReply> m_reply;
};

} // namespace tepali
