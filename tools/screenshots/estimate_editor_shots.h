#pragma once

#include <QDir>

class QWidget;

namespace zarbin {

struct AppContext;

// The estimate editor's pages over the demo firm's largest estimate.
void snapEstimateEditor(const AppContext& context, QWidget* parent, const QDir& dir);
// The editor over a generated estimate of 10,000 lines with a catalogue of 100,000 items.
void snapBigEstimateEditor(const AppContext& demo, const QDir& dir);

} // namespace zarbin
