#pragma once

#include <optional>

#include <QList>
#include <QWidget>

#include "tepali_core/catalog/catalog_tab.h"

namespace tepali {

class DragStrip;
class TabPill;

/// The bar of quick tabs under the catalogue ("barra-pestanas"): "Carta" ("pestana-carta"), one
/// pill per tab ("pestana-<id>") and "Nueva pestaña" ("nueva-pestana"). A tap selects; a long press
/// or a right click on a tab's pill edits that tab. The selected pill is brought to the middle when
/// the bar first shows and whenever the selection or the number of tabs changes. The pills stay while
/// the tabs do; a new selection only marks another pill.
class CatalogTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit CatalogTabBar(QWidget* parent = nullptr);

    /// Shows these tabs with this selection.
    void setTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selectedId);
    DragStrip* strip() const { return m_strip; }

Q_SIGNALS:
    /// A pill was tapped: its tab, none for "Carta".
    void tabChosen(std::optional<QString> tabId);
    void newTabAsked();
    /// A tab's pill was held or right-clicked.
    void editAsked(const CatalogTab& tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showSelected();

    DragStrip* m_strip;
    TabPill* m_carta;
    /// The pill of each tab, in the tabs' order.
    QList<TabPill*> m_pills;
    QWidget* m_create;
    QList<CatalogTab> m_tabs;
    std::optional<QString> m_selectedId;
    bool m_built = false;
};

} // namespace tepali
