/*
 * Builds the demonstration's staff, floor plan, menu and discounts as constant lists, each made on
 * the first call of its function and then handed out by reference for the rest of the run. Small
 * helpers turn plain text and cent amounts into catalogue values, so the product list reads like a
 * table. The lists refer to each other by id text alone: a product's category id has to be spelled
 * exactly as in the category list.
 */
#include "apps/tepali_pos/data/demo/demo_data.h"

namespace tepali {

namespace {

// The text is read as UTF-8, which keeps accents such as the one in "Término medio". The surcharge
// is in cents: 300 means 3.00, and an option without one costs nothing extra.
ModifierOption option(const char* id, const char* name, qint64 extraCents = 0) {
    return ModifierOption(QString::fromUtf8(id), QString::fromUtf8(name), Money(extraCents));
}

/// Required, single choice, without a minimum or a maximum.
Modifier requiredChoice(const char* id, const char* name, QList<ModifierOption> options) {
    // Selection type, minimum and maximum are not set here, so they keep the defaults of Fields.
    return Modifier(Modifier::Fields{.id = QString::fromUtf8(id),
                                     .name = QString::fromUtf8(name),
                                     .options = std::move(options),
                                     .required = true});
}

Modifier spicy() {
    return requiredChoice(
        "m-picante", "Picante",
        {option("o-normal", "Normal"), option("o-aparte", "Aparte"), option("o-sin", "Sin picante")});
}

Modifier doneness() {
    return requiredChoice(
        "m-termino", "Término",
        {option("o-medio", "Término medio"), option("o-34", "3/4"), option("o-bien", "Bien cocido")});
}

// Built directly because requiredChoice() can express neither several selections nor a limit. The
// maximum of 3 equals the number of options, so a customer may take them all, for 300 + 250 + 350
// = 900 cents in surcharges.
Modifier extras() {
    return Modifier(
        Modifier::Fields{.id = QStringLiteral("m-extras"),
                         .name = QStringLiteral("Extras"),
                         .options = {option("o-huevo", "Huevo frito", 300), option("o-queso", "Queso", 250),
                                     option("o-palta", "Palta", 350)},
                         .selectionType = SelectionType::multiple,
                         .max = 3});
}

// The trailing defaults describe a plain product: no modifiers, no tags, on sale. The price is in
// cents, so 3200 is 32.00.
Product product(const char* id, const char* name, const char* categoryId, qint64 priceCents,
                QList<Modifier> modifiers = {}, QList<ProductTag> tags = {}, bool available = true) {
    return Product(Product::Fields{.id = QString::fromUtf8(id),
                                   .name = QString::fromUtf8(name),
                                   .categoryId = QString::fromUtf8(categoryId),
                                   .price = Money(priceCents),
                                   .modifiers = std::move(modifiers),
                                   .tags = std::move(tags),
                                   .available = available});
}

} // namespace

// The list is a function-local static, so the returned reference stays valid after the call.
// DemoInbox derives permissions from these roles and finds workers by these ids.
const QList<DemoWorker>& DemoData::workers() {
    static const QList<DemoWorker> workers{
        {QStringLiteral("w-delia"), QStringLiteral("Delia"), BaseRole::waiter, QStringLiteral("8052")},
        {QStringLiteral("w-marta"), QStringLiteral("Marta"), BaseRole::cashier, QStringLiteral("9416")},
        {QStringLiteral("w-nora"), QStringLiteral("Nora"), BaseRole::admin, QStringLiteral("7539")},
    };
    return workers;
}

const QList<DemoTable>& DemoData::tables() {
    static const QList<DemoTable> tables{
        {QStringLiteral("t-1"), QStringLiteral("Mesa 1")},
        {QStringLiteral("t-2"), QStringLiteral("Mesa 2")},
        {QStringLiteral("t-3"), QStringLiteral("Mesa 3")},
        {QStringLiteral("t-4"), QStringLiteral("Mesa 4")},
        {QStringLiteral("t-5"), QStringLiteral("Mesa 5")},
        {QStringLiteral("t-6"), QStringLiteral("Mesa 6")},
        {QStringLiteral("t-7"), QStringLiteral("Terraza 1")},
        {QStringLiteral("t-8"), QStringLiteral("Terraza 2")},
    };
    return tables;
}

const QList<ProductCategory>& DemoData::categories() {
    // Categories carry the colour the back office stores for them, as text.
    const QString green = QStringLiteral("#15803D");  // theme: a stored colour, not the look's
    const QString orange = QStringLiteral("#C2410C"); // theme: a stored colour, not the look's
    const QString teal = QStringLiteral("#0E7490");   // theme: a stored colour, not the look's
    const QString pink = QStringLiteral("#BE185D");   // theme: a stored colour, not the look's
    // The colours above are copied into the list only when the first call builds it.
    static const QList<ProductCategory> categories{
        {QStringLiteral("c-entradas"), QStringLiteral("Entradas"), green, 0},
        {QStringLiteral("c-fondos"), QStringLiteral("Fondos"), orange, 0},
        {QStringLiteral("c-bebidas"), QStringLiteral("Bebidas"), teal, 0},
        {QStringLiteral("c-postres"), QStringLiteral("Postres"), pink, 0},
    };
    return categories;
}

// To reach the last argument of product(), both lists before it must be written out: "p-causa"
// passes two empty ones to start as unavailable.
const QList<Product>& DemoData::products() {
    static const QList<Product> products{
        product("p-ceviche", "Ceviche clásico", "c-entradas", 3200, {spicy()}, {ProductTag::bestSeller}),
        product("p-leche", "Leche de tigre", "c-entradas", 1800),
        product("p-causa", "Causa limeña", "c-entradas", 1600, {}, {}, false),
        product("p-lomo", "Lomo saltado", "c-fondos", 3600, {doneness(), extras()}, {ProductTag::promo}),
        product("p-arroz", "Arroz con mariscos", "c-fondos", 3800, {spicy()}),
        product("p-aji", "Ají de gallina", "c-fondos", 2800),
        product("p-chicha", "Chicha morada 1 L", "c-bebidas", 1400),
        product("p-limonada", "Limonada frozen", "c-bebidas", 1200),
        product("p-suspiro", "Suspiro limeño", "c-postres", 1000),
    };
    return products;
}

const QList<Discount>& DemoData::discounts() {
    static const QList<Discount> discounts{
        {QStringLiteral("d-frecuente"), QStringLiteral("Cliente frecuente 10 %"), DiscountKind::percent, 10},
    };
    return discounts;
}

// PINs are compared as text, so a space or a missing digit makes no match, and an empty PIN finds
// nobody. The caller gets a copy of the worker.
std::optional<DemoWorker> DemoData::workerForPin(const QString& pin) {
    for (const DemoWorker& worker : workers()) {
        if (worker.pin == pin) {
            return worker;
        }
    }
    return std::nullopt;
}

} // namespace tepali
