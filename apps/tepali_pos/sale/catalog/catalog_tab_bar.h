#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

#include "tepali_core/catalog/catalog_tab.h"

namespace tepali {

class DragStrip;

/// The bar of quick tabs under the catalogue ("barra-pestanas"): "Carta" ("pestana-carta"), one
/// pill per tab ("pestana-<id>") and "Nueva pestaña" ("nueva-pestana"). A tap selects; a long press
/// or a right click on a tab's pill edits that tab. The selected pill is brought to the middle when
/// the bar first shows and whenever the selection or the number of tabs changes.
class CatalogTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    CatalogTabBar(std::function<void(std::optional<QString>)> onSelect, std::function<void()> onCreate,
                  std::function<void(const CatalogTab&)> onEdit, QWidget* parent = nullptr);

    /// Draws the pills again for these tabs and this selection.
    void setTabs(const QList<CatalogTab>& tabs, const std::optional<QString>& selectedId);
    DragStrip* strip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showSelected();

    std::function<void(std::optional<QString>)> m_onSelect;
    std::function<void()> m_onCreate;
    std::function<void(const CatalogTab&)> m_onEdit;
    DragStrip* m_strip;
    QList<CatalogTab> m_tabs;
    std::optional<QString> m_selectedId;
    bool m_built = false;
};

} // namespace tepali
