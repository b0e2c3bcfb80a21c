/*
 * Fills a mirror with invented rows for benchmarks, gathering one JSON list per table and
 * appending each under its table's name at the end. Rows point to one another through ids rebuilt
 * from a prefix and a number, so a reference is valid only while its number stays below the count
 * that made the target rows. Values come from the loop indexes and not from chance, so each run
 * measures the same data.
 */
#pragma once

#include <QString>

#include "bench/menu_numbers.h"
#include "tepali_core/base/json.h"
#include "tepali_data/mirror/mirror_store.h"

namespace tepali::bench {

constexpr int modifierCount = 300;
constexpr int optionsPerModifier = 4;

/// The configuration of a busy restaurant as the server sends it: 40 categories, 2,000 dishes with
/// three of 300 option groups each (one in ten sold out: switched off or out of stock), 60 tables,
/// five payment methods and ten discounts.
inline MirrorTables catalogueMirror() {
    QList<Json> categories, products, modifiers, options, links, methods, areas, tables, discounts;
    for (int c = 0; c < categoryCount; ++c) {
        // sort_order only runs from 0 to 6, so categories share positions and sorting them meets
        // ties.
        categories.append(Json{{"id", numbered("c", c)},
                               {"name", numbered("Categoría", c)},
                               {"color", "#aa3300"},
                               {"sort_order", c % 7},
                               {"active", true}});
    }
    for (int m = 0; m < modifierCount; ++m) {
        modifiers.append(Json{{"id", numbered("m", m)},
                              {"name", numbered("Modificador", m)},
                              {"is_required", m % 2 == 0},
                              {"selection", m % 3 == 0 ? "multiple" : "single"},
                              {"min_selected", 0},
                              {"max_selected", 2}});
        for (int o = 0; o < optionsPerModifier; ++o) {
            // Option ids run on across the modifiers: option 3 of modifier 2 is number 2 * 4 + 3 =
            // 11. Names restart in each modifier, and extra prices go 0, 150, 300, 450.
            options.append(Json{
                {"id", numbered("o", m * optionsPerModifier + o)},
                {"name", numbered("Opción", o)},
                {"modifier_id", numbered("m", m)},
                {"extra_price_cents", 150 * o},
                {"sort_order", o},
                {"active", true},
            });
        }
    }
    for (int p = 0; p < productCount; ++p) {
        // 7919 shares no factor with 2,000, so each name number occurs once but out of id order:
        // dish 1 gets 1919 and dish 2 gets 1838. Stock is 0 only where p % 10 is 5; those are
        // multiples of 5, so their stock is tracked too. Dish 10 has stock but is switched off.
        products.append(Json{{"id", numbered("p", p)},
                             {"name", numbered("Plato", (p * 7919) % productCount)},
                             {"category_id", numbered("c", p % categoryCount)},
                             {"price_cents", 1500 + p},
                             {"available", p % 20 != 10},
                             {"open_price", false},
                             {"track_stock", p % 5 == 0},
                             {"stock_qty", p % 10 == 5 ? 0 : 20},
                             {"image_path", nullptr},
                             {"tags", Json::array({"promo"})},
                             {"sort_order", p % 11},
                             {"active", true},
                             {"deleted_at", nullptr}});
        for (int k = 0; k < modifiersPerProduct; ++k) {
            // Steps of 97 keep a dish's three modifiers distinct, and the remainder keeps them
            // within the existing ones: dish 250 links to 250, 47 and 144.
            links.append(Json{
                {"id", numbered("pm", p * modifiersPerProduct + k)},
                {"product_id", numbered("p", p)},
                {"modifier_id", numbered("m", (p + k * 97) % modifierCount)},
                {"sort_order", k},
            });
        }
    }
    for (int a = 0; a < 4; ++a) {
        areas.append(Json{{"id", numbered("a", a)}, {"name", numbered("Salón", a)}, {"sort_order", a}});
        for (int t = 0; t < 15; ++t) {
            // The id counts through all areas, 0 to 59, while the label restarts in each, so only
            // the id tells apart two tables with the same label.
            tables.append(Json{{"id", numbered("t", a * 15 + t)},
                               {"label", numbered("Mesa", t)},
                               {"area_id", numbered("a", a)},
                               {"sort_order", t}});
        }
    }
    for (const char* code : {"efectivo", "yape", "plin", "tarjeta", "transferencia"}) {
        // The code doubles as the id, which is unique because the codes differ.
        methods.append(Json{{"id", code}, {"code", code}, {"name", code}, {"kind", "other"}});
    }
    for (int d = 0; d < 10; ++d) {
        // The percentages run from 5 to 14.
        discounts.append(Json{{"id", numbered("d", d)},
                              {"name", numbered("Descuento", d)},
                              {"kind", "percent"},
                              {"value", 5 + d}});
    }
    MirrorTables mirror;
    mirror.append("businesses", {{{"id", "b1"}, {"name", "Don Lucho"}}});
    mirror.append("categories", categories);
    mirror.append("products", products);
    mirror.append("modifiers", modifiers);
    mirror.append("modifier_options", options);
    mirror.append("product_modifiers", links);
    mirror.append("payment_methods", methods);
    mirror.append("dining_areas", areas);
    mirror.append("dining_tables", tables);
    mirror.append("discounts", discounts);
    return mirror;
}

} // namespace tepali::bench
