#pragma once

#include "ui/printing/DesignerCommands.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace zarbin {
class Prompts;
}

namespace zarbin::designer {

class DesignerDocument;

// The properties of what is selected: the objects (text with [expression] placeholders, place and
// size, font, alignment, word wrap, frames, fill, display format) or else the band (its kind, height,
// data source, group condition and flags). Every edit is one step of the undo stack.
class DesignerProperties : public QWidget {
    Q_OBJECT
public:
    DesignerProperties(DesignerDocument& doc, Prompts& prompts, QWidget* parent = nullptr);

    // The data sources a band may print from, offered in its box.
    void setDataSources(const QStringList& names);
    // Puts `insertion` at the cursor of the text being edited; false when no text object is selected.
    bool insertIntoText(const QString& insertion);
    void focusText();

    QPlainTextEdit* textEdit() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildObjectPage();
    QWidget* buildBandPage();
    void refresh();
    void showObject(const ReportObject& o, int count);
    void showBand(const Band& b);
    // Applies `edit` to every selected object as one step; steps with `mergeId` merge while typing.
    void editObjects(const std::function<void(ReportObject&)>& edit, int mergeId = -1);
    void editBand(const std::function<void(Band&)>& edit, int mergeId = -1);
    void chooseColour(bool fill);

    DesignerDocument& m_doc;
    Prompts& m_prompts;
    bool m_loading = false;

    QLabel* m_heading;
    QStackedWidget* m_pages;
    // Object page.
    QLineEdit* m_name;
    QPlainTextEdit* m_text;
    QDoubleSpinBox *m_x, *m_y, *m_w, *m_h;
    QFontComboBox* m_font;
    QDoubleSpinBox* m_size;
    QCheckBox *m_bold, *m_italic, *m_underline, *m_wrap, *m_stretch, *m_hideZero;
    QComboBox *m_align, *m_valign, *m_format;
    QCheckBox* m_frames[4];
    QDoubleSpinBox* m_lineWidth;
    QPushButton *m_fill, *m_noFill, *m_color;
    QWidget* m_textOnly;
    // Band page.
    QComboBox* m_bandType;
    QLineEdit* m_bandName;
    QDoubleSpinBox* m_bandHeight;
    QComboBox* m_dataSource;
    QLineEdit *m_condition, *m_filter;
    QCheckBox *m_grow, *m_split, *m_newPage, *m_keep, *m_reprint, *m_first, *m_last;
};

enum PropertyMergeId { MergeText = 10, MergeName = 11, MergeBandText = 12 };

} // namespace zarbin::designer
