// Product photos of a linked device: the sale screen's cards and the items screen's thumbnails load
// them from the backend's public storage on loopback, as start-up builds the model; the
// demonstration has none.

#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/linked/linked_device_parts.h"
#include "apps/tepali_pos/data/testing/linked_pos.h"
#include "apps/tepali_pos/settings/items/items_screen.h"
#include "apps/tepali_pos/sale/sale_screen.h"
#include "apps/tepali_pos/testing/pos_theme_fixture.h"
#include "apps/tepali_pos/common/network_image.h"
#include "apps/tepali_pos/testing/child_widget.h"
#include "tepali_data/testing/await_task.h"
#include "tepali_data/testing/silent_kitchen_scanner.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/widget_driver.h"

namespace tepali {
namespace {

using test::awaitTask;
using test::Fault;
using test::LinkedBusiness;
using test::LinkedPos;

// The address path of the one picture the server has. The answer is registered under it and the
// downloads are counted by it, so both must use the same text.
const QString kServed = QStringLiteral("/storage/v1/object/public/carta/causa.png");

// A small picture of one colour, encoded in memory, so the test needs no image file and the bytes
// are a real PNG that can be decoded.
QByteArray png() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0xC2, 0x41, 0x0C));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A row of the products table as the server stores it. The dishes differ in id, name and picture,
// and putting a second row with the same id stands for an edit of that dish.
Json dish(const char* id, const char* name, const char* imagePath) {
    return Json{
        {"id", id},
        {"name", name},
        {"category_id", "fondos"},
        {"price_cents", 3200},
        {"available", true},
        {"open_price", false},
        {"track_stock", false},
        {"sort_order", 2},
        {"active", true},
        {"image_path", imagePath},
    };
}

/// The photo of the widget with `key`.
NetworkImage* photoIn(const QWidget& window, const QString& key) {
    return &test::childOf<NetworkImage>(test::childOf<QWidget>(window, key));
}

/// Whether the widget with `key` holds a photo.
bool holdsPhoto(const QWidget& window, const QString& key) {
    // The answer is also false when nothing has that name, and the look-up does not fail the test
    // by itself.
    const auto* holder = window.findChild<QWidget*>(key);
    return holder != nullptr && holder->findChild<NetworkImage*>() != nullptr;
}

// `business` is declared before `device`, which is built from it, so it is made first and
// destroyed last.
class LinkedPhotosTest : public PosThemedTest {
protected:
    void SetUp() override {
        PosThemedTest::SetUp();
        // The storage answers the one stored picture; any other path is refused.
        business.server.addFault({kServed, Fault::htmlPage(200, png()), 0, 1000});
        business.putRow(QStringLiteral("products"), dish("causa", "Causa limeña", "causa.png"));
        business.putRow(QStringLiteral("products"), dish("aji", "Ají de gallina", "aji.png"));
        LinkedDeviceOptions options;
        options.clock = business.clock;
        options.timings = device.timings;
        options.printerPlatform = {};
        options.kitchenScanner = silentKitchenScanner();
        auto backend = std::make_unique<LinkedBackend>(linkedDeviceParts(
            device.client, device.database,
            DeviceIdentity(LinkedBusiness::businessId, QStringLiteral("Cevichería Rosa"), device.deviceId,
                           QStringLiteral("pos"), QStringLiteral("Caja A"), device.series, device.letter),
            options));
        // `PosData` takes over the backend below, but the object itself does not move, so this
        // reference stays good for starting it afterwards.
        LinkedBackend& linked = *backend;
        model = std::make_unique<PosData>(std::move(backend), business.clock);
        // The backend is started first and the model refreshed after it, each awaited, so that the
        // dishes are there when a test builds its page.
        awaitTask(linked.start());
        awaitTask(model->refresh());
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }
    void TearDown() override {
        // The page reads the model and goes first. The model is then disposed of while it still
        // exists, and released before the base class tears down.
        delete content;
        model->dispose();
        model.reset();
        PosThemedTest::TearDown();
    }

    void place(QWidget* shown) {
        // `content` remembers the page for `TearDown`, so a test shows one page and leaves
        // deleting it to the fixture.
        content = shown;
        window.layout()->addWidget(shown);
        window.resize(1280, 800);
        window.show();
        QApplication::processEvents();
    }
    // Loaded and failed both count as an end, so a wait also finishes for the picture that the
    // server refuses. A null photo counts as not settled.
    static bool settled(NetworkImage* photo) { return photo && (photo->loaded() || photo->failed()); }
    Product product(const QString& id) const {
        for (const Product& each : model->products()) {
            if (each.id() == id) {
                return each;
            }
        }
        // An unknown id throws, so the test stops there and does not compare an address with some
        // other product's.
        throw std::logic_error("no such product");
    }

    LinkedBusiness business;
    LinkedPos device{business, QStringLiteral("caja-a"), QStringLiteral("B01"), QStringLiteral("A")};
    std::unique_ptr<PosData> model;
    QWidget window;
    QWidget* content = nullptr;
};

TEST_F(LinkedPhotosTest, TheCardsLoadTheStoredPhotosAndMarkAMissingOne) {
    place(new SaleScreen(*model, LinkedPos::admin()));
    NetworkImage* served = photoIn(window, QStringLiteral("producto-causa"));
    NetworkImage* missing = photoIn(window, QStringLiteral("producto-aji"));
    // The two downloads may end in either order, so the wait asks for both; the checks below then
    // say which one was served and which refused.
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return settled(served) && settled(missing); }));
    QApplication::processEvents();

    EXPECT_EQ(served->address(), model->business().photoUrl(product(QStringLiteral("causa"))));
    EXPECT_TRUE(served->address()->startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_TRUE(served->loaded());
    // The widget named "foto-" and the id is there for the loaded picture and absent for the
    // refused one, which tells a shown photo from the letter in its place.
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("foto-causa")), nullptr);
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(missing->letter(), QStringLiteral("A")) << "the initial takes the missing photo's place";
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("foto-aji")), nullptr);
    saveScreenshot(&window, QStringLiteral("linked-photos-cards"));

    // The business stores the dish's picture anew: the card tries the new address.
    business.putRow(QStringLiteral("products"), dish("aji", "Ají de gallina", "causa.png"));
    awaitTask(model->refresh());
    // The widget is looked up by name in each round and not through `missing`, so the wait holds
    // whether the card keeps its photo widget or makes another.
    ASSERT_TRUE(test::WidgetDriver::waitUntil(
        [&] { return window.findChild<QWidget*>(QStringLiteral("foto-aji")) != nullptr; }));
}

TEST_F(LinkedPhotosTest, TheItemsThumbnailsLoadThePhotos) {
    place(new ItemsScreen(*model, LinkedPos::admin()));
    NetworkImage* served = photoIn(window, QStringLiteral("articulo-causa"));
    NetworkImage* missing = photoIn(window, QStringLiteral("articulo-aji"));
    // This dish is the business's own, not one added in `SetUp`; its row has no photo widget at
    // all, unlike "aji", whose row has one that fails.
    EXPECT_FALSE(holdsPhoto(window, QStringLiteral("articulo-") + LinkedBusiness::dishId))
        << "a dish without a picture keeps its letter tile";
    ASSERT_TRUE(test::WidgetDriver::waitUntil([&] { return settled(served) && settled(missing); }));
    EXPECT_TRUE(served->loaded());
    EXPECT_TRUE(missing->failed());
    saveScreenshot(&window, QStringLiteral("linked-photos-items"));

    // A change of the model that leaves the rows as they were keeps the photo shown, with no new
    // download.
    const qsizetype downloads = business.server.requestsTo(kServed).size();
    model->notifyChanged();
    QApplication::processEvents();
    // The photo is looked up anew, since the change of the model could have replaced the row; it
    // must be loaded at once, with no wait.
    NetworkImage* rebuilt = photoIn(window, QStringLiteral("articulo-causa"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->loaded());
    EXPECT_EQ(business.server.requestsTo(kServed).size(), downloads);
}

class DemonstrationPhotosTest : public PosThemedTest {};

TEST_F(DemonstrationPhotosTest, TheDemonstrationShowsNoPhoto) {
    PosData demo{std::make_unique<DemoBackend>()};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // The PIN check yields a worker that may be absent and is taken out directly, so the
    // demonstration must know this PIN.
    auto* sale = new SaleScreen(demo, *awaitTask(demo.verifyPin(QStringLiteral("7539"))));
    column->addWidget(sale);
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    const QList<NetworkImage*> photos = window.findChildren<NetworkImage*>();
    // Without this check, a page with no photo widgets would pass the loop below without testing
    // anything.
    ASSERT_FALSE(photos.isEmpty());
    for (NetworkImage* photo : photos) {
        EXPECT_EQ(photo->address(), std::nullopt);
    }
    // Deleting the page takes it out of its parent, so the window does not delete it a second time
    // when it is destroyed, and the page is gone before `demo`, which it reads.
    delete sale;
}

} // namespace
} // namespace tepali
