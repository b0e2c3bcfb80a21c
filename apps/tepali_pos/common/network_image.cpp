/*
 * Loads a picture by address, from a shared memory cache or the network, and paints it cropped to
 * a rounded box, with a letter as the fallback. Setting an address drops the old picture and
 * request, then load either takes the cached image or starts a download that ends in finish. Both
 * routes lead to a repaint and to the settled signal. The current reply and address identify the
 * running load, so results that arrive for an earlier one are ignored.
 */
#include "apps/tepali_pos/common/network_image.h"

#include <algorithm>

#include <QApplication>
#include <QCache>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"

namespace tepali {

namespace {

constexpr qreal kGreyOpacity = 0.6;

/// One manager for every picture of the application, living as long as it.
QNetworkAccessManager& pictureNetwork() {
    // The application object owns the manager and deletes it; the guarded pointer then turns null,
    // so a later application object would get a new manager instead of a dangling one.
    static QPointer<QNetworkAccessManager> manager;
    if (manager == nullptr) {
        manager = new QNetworkAccessManager(qApp);
    }
    return *manager;
}

/// The pictures already downloaded, by address: screens rebuild their rows on every change of the
/// model, and a sync tick must not download every photo again. Bounded by the pictures' size in KiB;
/// images, not pixmaps, since the cache outlives the application object.
QCache<QString, QImage>& pictureCache() {
    // Costs are counted in KiB, so this limit is 32 MiB of decoded pixels.
    static QCache<QString, QImage> cache(32 * 1024);
    return cache;
}

// At least 1, so that a picture under 1 KiB still counts towards the limit. One of 200 x 100
// pixels at four bytes each is 80,000 bytes and costs 78.
int costOf(const QImage& picture) {
    return std::max(1, static_cast<int>(picture.sizeInBytes() / 1024));
}

/// The picture in grey by its luminance (ITU-R BT.709 weights).
QPixmap greyOf(const QPixmap& picture) {
    // This format stores each pixel as one QRgb with colour not multiplied by alpha, which the
    // cast and the weights below rely on.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int luma = qRound(0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p));
            line[x] = qRgba(luma, luma, luma, qAlpha(p));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

NetworkImage::NetworkImage(QString letter, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_letter(std::move(letter))
    , m_radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

NetworkImage::~NetworkImage() {
    // Aborting emits finished while the connection still stands, so finish runs once more and
    // schedules the reply's deletion. The timer it starts is dropped with this object.
    if (m_reply != nullptr) {
        m_reply->abort();
    }
}

void NetworkImage::setAddress(const std::optional<QString>& address) {
    if (address == m_address) {
        return;
    }
    m_address = address;
    m_failed = false;
    m_picture = {};
    m_greyPicture = {};
    if (m_reply != nullptr) {
        QNetworkReply* old = m_reply;
        // Cleared before the abort, which emits finished at once: finish then sees a reply that is
        // no longer current and just disposes of it, without marking the new address as failed.
        m_reply = nullptr;
        old->abort();
    }
    load();
    update();
}

void NetworkImage::setGreyed(bool greyed) {
    if (greyed != m_greyed) {
        m_greyed = greyed;
        update();
    }
}

void NetworkImage::setLetter(const QString& letter) {
    if (letter != m_letter) {
        m_letter = letter;
        update();
    }
}

void NetworkImage::load() {
    // Without an address there is nothing to wait for, and settled is not emitted.
    if (!m_address || m_address->isEmpty()) {
        return;
    }
    // The cache keeps ownership of the image and may evict it later, so the widget makes its own
    // pixmap from it.
    if (const QImage* cached = pictureCache().object(*m_address)) {
        m_picture = QPixmap::fromImage(*cached);
        // Announced after this call, as a download's arrival would be.
        QTimer::singleShot(0, this, [this, address = m_address] {
            // The address may have changed before the timer fires; the new one then reports for
            // itself.
            if (m_address == address && loaded()) {
                Q_EMIT settled();
            }
        });
        return;
    }
    QNetworkRequest request{QUrl(*m_address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = pictureNetwork().get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void NetworkImage::finish(QNetworkReply* reply) {
    // Deferred, because this runs inside a signal of the reply itself.
    reply->deleteLater();
    if (reply != m_reply) {
        return;
    }
    m_reply = nullptr;
    QPixmap picture;
    if (reply->error() == QNetworkReply::NoError) {
        picture.loadFromData(reply->readAll());
    }
    // Null after a network error and also when the data received is not a readable picture; both
    // end in the failure path below.
    if (!picture.isNull()) {
        m_picture = picture;
        if (m_address) {
            // The cache takes ownership and deletes at once an image that costs more than the
            // whole limit, so the image must not be used after the insert.
            auto* image = new QImage(picture.toImage());
            pictureCache().insert(*m_address, image, costOf(*image));
        }
        update();
        Q_EMIT settled();
        return;
    }
    // The failure is marked after the event that reported it, and only for the address it was for.
    const std::optional<QString> address = m_address;
    QTimer::singleShot(0, this, [this, address] {
        if (m_address != address || m_failed) {
            return;
        }
        m_failed = true;
        update();
        Q_EMIT settled();
    });
}

void NetworkImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter.setClipPath(clip);
    QColor background = QColor::fromRgba(TepaliColors::kSoftFill);
    if (m_greyed) {
        background.setAlphaF(kGreyOpacity);
    }
    painter.fillRect(box, background);
    if (!m_picture.isNull()) {
        // The grey copy is made at the first greyed paint and kept until the address changes, so
        // repaints don't convert it again.
        if (m_greyed && m_greyPicture.isNull()) {
            m_greyPicture = greyOf(m_picture);
        }
        const QPixmap& shown = m_greyed ? m_greyPicture : m_picture;
        // Expanding covers the box and the clip cuts the excess: a 400 x 200 picture in a 100 x
        // 100 box becomes 200 x 100, starts at x = -50 and loses 50 on each side.
        const QSizeF scaled = QSizeF(shown.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.setOpacity(m_greyed ? kGreyOpacity : 1.0);
        painter.drawPixmap(target, shown, shown.rect());
        return;
    }
    // False without an address or after a failure, the two cases where the letter is drawn
    // whatever the loading option says.
    const bool loading = m_address.has_value() && !m_address->isEmpty() && !m_failed;
    if (loading && !m_letterWhileLoading) {
        return;
    }
    QFont font = textFont(TextRole::headlineSmall);
    // The letter shrinks in low boxes: a height of 50 allows 30 pixels, below the default of 40.
    font.setPixelSize(std::min(m_letterSize, static_cast<int>(box.height() * 0.6)));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(TepaliColors::kMuted));
    painter.drawText(box, Qt::AlignCenter, m_letter);
}

} // namespace tepali
