/*
 * Checks the product tile from outside: its badges, initial, price and spoken text for a table of
 * products, and its exact look by comparing window grabs pixel for pixel. Two tests take a freshly
 * built tile as the reference, once for a tile whose counter arrives later and once for a tile
 * handed one dish after another. Photos come from a small HTTP server inside the test process, so
 * loading, failing and asking again can be seen without a network. Loads need the event loop,
 * which is why the photo tests wait for a state before they grab or compare.
 */
#include "apps/tepali_pos/sale/catalog/product_card.h"

#include <iterator>

#include <QBuffer>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include "apps/tepali_pos/testing/child_widget.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "tepali_ui/testing/widget_driver.h"
#include "apps/tepali_pos/common/network_image.h"
#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/testing/screenshots.h"

namespace tepali {
namespace {

/// A picture server on 127.0.0.1: "/foto.png" is a small PNG, anything else is 404.
class PictureServer : public QTcpServer {
public:
    // Encodes the picture once, through a buffer that writes straight into m_png, so each later
    // answer only copies bytes. Every accepted socket is a child of the server and goes with it at
    // the latest.
    PictureServer() {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(0xC2, 0x41, 0x0C));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // One newConnection signal may stand for several waiting sockets, so the loop takes them
        // until none is left. The socket is also the context of its own readyRead connection,
        // which therefore ends with it.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // The tests assert isListening() before they use the server.
        listen(QHostAddress::LocalHost, 0);
    }

    // Needs a server that is already listening, since the port is only known from then on.
    QString address(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
    int requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket) {
        const QByteArray request = socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        // Counts 404 answers too: the failing photo's test compares this number before and after
        // the same address is set again.
        ++m_requests;
        // The space after the path ends it in the request line, so a longer path that merely
        // starts with /foto.png gets the 404.
        const bool found = request.startsWith("GET /foto.png ");
        const QByteArray body = found ? m_png : QByteArray("no existe");
        QByteArray reply = found ? "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                                 : "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n";
        reply +=
            "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        socket->write(reply);
        // Closing waits until the bytes handed to write() have gone out, so the reply is not cut
        // short. It also matches the "Connection: close" promised in the header.
        socket->disconnectFromHost();
    }

    QByteArray m_png;
    int m_requests = 0;
};

// Gives a product without an id the id "p-1". The table test relies on it when it looks parts up
// by keys such as "quedan-p-1"; cases with their own id keep it.
Product product(Product::Fields fields) {
    if (fields.id.isEmpty()) {
        fields.id = QStringLiteral("p-1");
    }
    return Product(std::move(fields));
}

ProductCategory fondos() {
    return ProductCategory(QStringLiteral("c-fondos"), QStringLiteral("Fondos"), QStringLiteral("#C2410C"),
                           0);
}

// Collects the label text of each badge in the order findChildren returns them, so comparing the
// lists checks the badges' order as well as their words.
QStringList badgeTexts(const QWidget& card) {
    QStringList texts;
    for (const TepaliBadge* badge : card.findChildren<TepaliBadge*>()) {
        texts.append(test::childOf<QLabel>(*badge).text());
    }
    return texts;
}

class ProductCardTest : public PosThemedTest {};

TEST_F(ProductCardTest, ShowsWhatTheProductCarries) {
    // The stock cases sit on the edges of the "few left" range: 10 shows "Quedan 10", 11 shows
    // nothing and 0 turns into "Agotado". Money(1600) reads "S/ 16.00", so amounts are given in
    // hundredths. The spoken text runs name, price, stock state, ticket count, and leaves the tags
    // out: the Lomo with two tags is just "Lomo, S/ 36.00, 1 en el ticket".
    const struct {
        const char* name;
        Product::Fields fields;
        int inTicket;
        QStringList badges;
        bool fewLeftKey;
        QString initial;
        QString price;
        QString spoken;
    } cases[] = {
        {"ten left",
         {.name = QStringLiteral("Causa"), .price = Money(1600), .trackStock = true, .stockQty = 10},
         0,
         {QStringLiteral("Quedan 10")},
         true,
         QStringLiteral("C"),
         QStringLiteral("S/ 16.00"),
         QStringLiteral("Causa, S/ 16.00, quedan 10")},
        {"eleven left is not few",
         {.name = QStringLiteral("Causa"), .price = Money(1600), .trackStock = true, .stockQty = 11},
         0,
         {},
         false,
         QStringLiteral("C"),
         QStringLiteral("S/ 16.00"),
         QStringLiteral("Causa, S/ 16.00")},
        {"none left is sold out",
         {.name = QStringLiteral("Causa"), .price = Money(1600), .trackStock = true, .stockQty = 0},
         0,
         {QStringLiteral("Agotado")},
         false,
         QStringLiteral("C"),
         QStringLiteral("S/ 16.00"),
         QStringLiteral("Causa, S/ 16.00, agotado")},
        {"sold out hides the tags",
         {.name = QStringLiteral("Lomo"),
          .price = Money(3600),
          .tags = {ProductTag::promo},
          .available = false},
         2,
         {QStringLiteral("Agotado")},
         false,
         QStringLiteral("L"),
         QStringLiteral("S/ 36.00"),
         QStringLiteral("Lomo, S/ 36.00, agotado, 2 en el ticket")},
        {"tags in order",
         {.name = QStringLiteral("Lomo"),
          .price = Money(3600),
          .tags = {ProductTag::bestSeller, ProductTag::promo}},
         1,
         {QStringLiteral("Más vendido"), QStringLiteral("Promo")},
         false,
         QStringLiteral("L"),
         QStringLiteral("S/ 36.00"),
         QStringLiteral("Lomo, S/ 36.00, 1 en el ticket")},
        {"the initial of a padded name",
         {.name = QStringLiteral("  ñandú"), .price = Money(500)},
         0,
         {},
         false,
         QStringLiteral("Ñ"),
         QStringLiteral("S/ 5.00"),
         QStringLiteral("  ñandú, S/ 5.00")},
        {"a blank name",
         {.name = QStringLiteral("   "), .price = Money(500)},
         0,
         {},
         false,
         QStringLiteral("?"),
         QStringLiteral("S/ 5.00"),
         QStringLiteral("   , S/ 5.00")},
        {"open price",
         {.name = QStringLiteral("Menú"), .price = Money(900), .openPrice = true},
         0,
         {},
         false,
         QStringLiteral("M"),
         QStringLiteral("Precio libre"),
         QStringLiteral("Menú, Precio libre")},
    };
    for (const auto& c : cases) {
        // Declared before the card because the click handler holds a reference to it and must not
        // outlive it.
        int taps = 0;
        ProductCard card(product(c.fields), fondos(), std::nullopt, c.inTicket);
        QObject::connect(&card, &QAbstractButton::clicked, [&taps] { ++taps; });
        card.resize(200, ProductCard::kHeight);
        card.show();
        EXPECT_EQ(badgeTexts(card), c.badges) << c.name;
        // The key belongs to the "Quedan" badge alone, so a sold-out card, which also has a badge,
        // must not carry it.
        EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("quedan-p-1")) != nullptr, c.fewLeftKey) << c.name;
        EXPECT_EQ(card.findChild<QWidget*>(QStringLiteral("en-ticket-p-1")) != nullptr, c.inTicket > 0)
            << c.name;
        // The initial skips leading spaces and is a capital: "  ñandú" gives "Ñ". A name of spaces
        // only gives "?", while the spoken text keeps the name as it was typed.
        EXPECT_EQ(test::childOf<NetworkImage>(card).letter(), c.initial) << c.name;
        EXPECT_EQ(ProductCard::priceText(card.product()), c.price) << c.name;
        EXPECT_EQ(card.accessibleName(), c.spoken) << c.name;
        QTest::mouseClick(&card, Qt::LeftButton);
        EXPECT_EQ(taps, 1) << c.name << ": every card answers a tap, sold out or not";
    }
}

// A product that cannot be sold is drawn at 60 % opacity from a kept picture of its inside: it must
// look as the opacity effect drew it, and a counter that comes later must reach the picture.
TEST_F(ProductCardTest, ASoldOutCardFadesAsTheOpacityEffectDidAndShowsANewCounter) {
    const Product lomo = product({.name = QStringLiteral("Lomo"), .price = Money(3600), .available = false});
    // Puts a card into a window of exactly its size and grabs that window once pending events are
    // handled, so two grabs differ only where the cards do.
    const auto shown = [&lomo](ProductCard& card, QWidget& window) {
        card.setParent(&window);
        card.setGeometry(0, 0, 200, ProductCard::kHeight);
        window.resize(200, ProductCard::kHeight);
        window.show();
        test::WidgetDriver::settle();
        return window.grab().toImage();
    };
    // The window comes before its card here and in the tests below. Locals are destroyed in
    // reverse order, so the card leaves its parent first; the other way round the window would
    // delete a card that lives on the stack.
    QWidget keptWindow;
    ProductCard kept(lomo, fondos(), std::nullopt, 0);
    const QImage keptLook = shown(kept, keptWindow);
    QWidget effectWindow;
    ProductCard withEffect(lomo, fondos(), std::nullopt, 0);
    // Swaps the effect on the card's direct children that carry one for Qt's own opacity effect at
    // 0.6, which makes this card the reference for the faded look. setGraphicsEffect deletes the
    // effect it replaces and owns the new one.
    for (QWidget* part : withEffect.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (part->graphicsEffect() != nullptr) {
            auto* fade = new QGraphicsOpacityEffect(part);
            fade->setOpacity(0.6);
            part->setGraphicsEffect(fade);
        }
    }
    EXPECT_TRUE(keptLook == shown(withEffect, effectWindow)) << "drawn otherwise than by the opacity effect";

    // The card has been painted by now, so its faded inside was drawn without a counter. Only a
    // picture drawn afresh can match the card below, which had its 2 units from the start.
    kept.setInTicket(2);
    test::WidgetDriver::settle();
    QWidget countedWindow;
    ProductCard counted(lomo, fondos(), std::nullopt, 2);
    EXPECT_TRUE(keptWindow.grab().toImage() == shown(counted, countedWindow))
        << "the counter is missing from the faded picture";
}

// A grid hands the card of a dish gone from view to a dish that came into it: the card must then look
// and read as one made for that dish, whatever the first one showed (badges, fading, photo, counter).
TEST_F(ProductCardTest, ACardHandedAnotherProductShowsItAsANewCardWould) {
    PictureServer server;
    ASSERT_TRUE(server.isListening());
    // Neighbouring cases differ in what they show, so each handover has to remove parts as well as
    // add them: the first dish's photo, two tags and counter of 2 must all be gone when the
    // sold-out Causa takes the card.
    const struct {
        const char* name;
        Product::Fields fields;
        bool photo;
        int inTicket;
    } cases[] = {
        {"a photo, tags and a counter",
         {.id = QStringLiteral("p-lomo"),
          .name = QStringLiteral("Lomo saltado"),
          .price = Money(3600),
          .tags = {ProductTag::bestSeller, ProductTag::promo}},
         true,
         2},
        {"sold out, without a photo",
         {.id = QStringLiteral("p-causa"),
          .name = QStringLiteral("Causa limeña"),
          .price = Money(1600),
          .trackStock = true,
          .stockQty = 0},
         false,
         0},
        {"switched off, with a counter",
         {.id = QStringLiteral("p-aji"),
          .name = QStringLiteral("Ají de gallina"),
          .price = Money(2800),
          .available = false},
         false,
         1},
        {"few left",
         {.id = QStringLiteral("p-leche"),
          .name = QStringLiteral("Leche de tigre"),
          .price = Money(1800),
          .tags = {ProductTag::promo},
          .trackStock = true,
          .stockQty = 3},
         false,
         0},
        {"an open price",
         {.id = QStringLiteral("p-menu"),
          .name = QStringLiteral("Menú"),
          .price = Money(900),
          .openPrice = true},
         false,
         0},
    };
    const auto addressOf = [&server](bool photo) {
        return photo ? std::optional<QString>(server.address(QStringLiteral("/foto.png"))) : std::nullopt;
    };
    // Used for both the handed card and the new one. For the handed card it runs again with the
    // same window, where setParent changes nothing because the parent is already that window.
    const auto look = [](ProductCard& card, QWidget& window) {
        card.setParent(&window);
        card.setGeometry(0, 0, 200, ProductCard::kHeight);
        window.resize(200, ProductCard::kHeight);
        window.show();
        const auto& photo = test::childOf<NetworkImage>(card);
        // A card with a photo address shows its initial until the picture has arrived, so grabbing
        // earlier would compare loading states. A card without an address has nothing to wait for.
        EXPECT_TRUE(test::WidgetDriver::waitUntil([&photo] { return !photo.address() || photo.loaded(); }));
        test::WidgetDriver::settle();
        return window.grab().toImage();
    };
    QWidget handedWindow;
    ProductCard handed(product(cases[0].fields), fondos(), addressOf(cases[0].photo), cases[0].inTicket);
    look(handed, handedWindow);
    // Each dish after the one before it, and the first again after the last.
    const int count = static_cast<int>(std::size(cases));
    for (int step = 1; step <= count; ++step) {
        // With five cases the steps 1 to 5 pick the indexes 1, 2, 3, 4 and 0.
        const auto& c = cases[step % count];
        handed.setProduct(product(c.fields), fondos(), addressOf(c.photo));
        // setProduct takes no count, so the new dish's count goes in by its own call, in the same
        // order as the grid's tiles are updated.
        handed.setInTicket(c.inTicket);
        QWidget newWindow;
        ProductCard made(product(c.fields), fondos(), addressOf(c.photo), c.inTicket);
        const QImage madeLook = look(made, newWindow);
        EXPECT_TRUE(look(handed, handedWindow) == madeLook) << c.name << ": drawn otherwise than a new card";
        EXPECT_EQ(handed.objectName(), made.objectName()) << c.name;
        EXPECT_EQ(handed.accessibleName(), made.accessibleName()) << c.name;
        EXPECT_EQ(badgeTexts(handed), badgeTexts(made)) << c.name;
        QStringList handedKeys;
        QStringList madeKeys;
        // Gathers the keys of all parts at any depth. A key left from the dish before, such as one
        // ending in "p-lomo", would make the lists differ.
        for (const QWidget* part : handed.findChildren<QWidget*>()) {
            handedKeys.append(part->objectName());
        }
        for (const QWidget* part : made.findChildren<QWidget*>()) {
            madeKeys.append(part->objectName());
        }
        // Parts without a name are dropped and the rest sorted, because a reused card may hold its
        // parts in another order than a new one without looking any different.
        handedKeys.removeAll(QString());
        madeKeys.removeAll(QString());
        handedKeys.sort();
        madeKeys.sort();
        EXPECT_EQ(handedKeys, madeKeys) << c.name << ": the parts' keys name the new dish";
    }
}

TEST_F(ProductCardTest, APhotoThatFailsShowsTheInitialUntilItsAddressChanges) {
    PictureServer server;
    ASSERT_TRUE(server.isListening());
    QWidget row;
    // Room for two cards of 220 with a gap of 20 between them: 220 + 20 + 220 = 460.
    row.resize(460, ProductCard::kHeight);
    ProductCard served(
        product({.id = QStringLiteral("p-lomo"), .name = QStringLiteral("Lomo"), .price = Money(3600)}),
        fondos(), server.address(QStringLiteral("/foto.png")), 0, &row);
    served.setGeometry(0, 0, 220, ProductCard::kHeight);
    ProductCard missing(
        product(
            {.id = QStringLiteral("p-aji"), .name = QStringLiteral("Ají de gallina"), .price = Money(2800)}),
        fondos(), server.address(QStringLiteral("/nada.png")), 0, &row);
    missing.setGeometry(240, 0, 220, ProductCard::kHeight);
    row.show();

    auto* servedPhoto = &test::childOf<NetworkImage>(served);
    auto* missingPhoto = &test::childOf<NetworkImage>(missing);
    // Both outcomes must be in before the checks below, since the two requests finish in no fixed
    // order.
    ASSERT_TRUE(
        test::WidgetDriver::waitUntil([&] { return servedPhoto->loaded() && missingPhoto->failed(); }));
    // The "foto-" key is there only while a picture shows, so its absence on the second card means
    // that the initial is showing.
    EXPECT_NE(served.findChild<QWidget*>(QStringLiteral("foto-p-lomo")), nullptr);
    EXPECT_EQ(missing.findChild<QWidget*>(QStringLiteral("foto-p-aji")), nullptr);
    saveScreenshot(&row, QStringLiteral("tarjetas-foto"));

    // Taken after both loads have ended, so a further request could only come from setting the
    // address again.
    const int before = server.requests();
    missingPhoto->setAddress(server.address(QStringLiteral("/nada.png")));
    // A load asked again would start at once and clear the failure.
    EXPECT_TRUE(missingPhoto->failed()) << "the same address is not asked again";
    EXPECT_EQ(server.requests(), before);
    // Another address clears the failure at once, before any answer arrives, and the picture then
    // loads in the same widget.
    missingPhoto->setAddress(server.address(QStringLiteral("/foto.png")));
    EXPECT_FALSE(missingPhoto->failed());
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return missingPhoto->loaded(); }));
}

} // namespace
} // namespace tepali
