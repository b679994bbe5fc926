#pragma once

#include "core/base/AppContext.h"
#include "core/catalogues/Reindex.h"
#include "ui/common/ModalWindow.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace zarbin {

// The price re-indexing dialog: scope (a kind, a work type, all items), direction, percentage and
// rounding. Closing with OK checks the percentage and the chosen kind or type, then asks before
// the run; "No" closes it as cancelled.
class TfmRab_Pereind : public ModalWindow {
    Q_OBJECT
public:
    TfmRab_Pereind(const AppContext& context, qint64 kind, QWidget* parent = nullptr);

    ReindexRequest request() const;
    bool confirmed() const { return m_confirmed; }

    QRadioButton* scopeButton(int scope) const { return m_scope[scope]; }
    QComboBox* kinds() const { return m_kinds; }
    QComboBox* types() const { return m_types; }
    QComboBox* direction() const { return m_direction; }
    QDoubleSpinBox* percent() const { return m_percent; }
    QCheckBox* rounding() const { return m_round; }

protected:
    bool canClose(int result) override;

private:
    Prompts& m_prompts;
    bool m_confirmed = false;
    QRadioButton* m_scope[3] = {};
    QComboBox* m_kinds = nullptr;
    QComboBox* m_types = nullptr;
    QComboBox* m_direction = nullptr;
    QDoubleSpinBox* m_percent = nullptr;
    QCheckBox* m_round = nullptr;
};

// Shows the dialog over the catalogue standing on `kind`; the run the user confirmed, or nothing.
std::optional<ReindexRequest> askReindex(const AppContext& context, qint64 kind, QWidget* parent);

} // namespace zarbin
