#pragma once

#include "core/base/AppContext.h"
#include "ui/printing/DesignerDocument.h"
#include "ui/printing/DesignerRun.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;

namespace zarbin {

namespace designer {
class DesignerBandList;
class DesignerCanvas;
class DesignerDictionary;
class DesignerProperties;
} // namespace designer

// The report designer: the template's page on a canvas, the band list, the property panel, the
// dictionary tree and the check list; saves into the registry entry's `Rep` or a template file.
class TfmDesigner : public QMainWindow {
    Q_OBJECT
public:
    TfmDesigner(const AppContext& context, printing::Template t, designer::DesignerSource source,
                QWidget* parent = nullptr);
    ~TfmDesigner() override;

    designer::DesignerDocument& document() { return m_doc; }
    designer::DesignerCanvas* canvas() const { return m_canvas; }
    designer::DesignerProperties* properties() const { return m_properties; }
    designer::DesignerBandList* bandList() const { return m_bands; }
    designer::DesignerDictionary* dictionary() const { return m_dictionary; }
    QListWidget* faultList() const { return m_faults; }
    const designer::DesignerSource& source() const { return m_source; }
    QAction* action(const QString& objectName) const;

    // "Сохранить": into the entry's `Rep` (or the template file when there is no entry). False when
    // nothing was saved.
    bool save();
    bool saveAsFile();
    void openFile();
    void preview();
    // "Проверить шаблон": lists the faults; choosing one selects the object that holds it.
    void checkTemplate();
    void showFault(int row);
    // Puts a placeholder into the selected text, or into a new text of the chosen band.
    void insertText(const QString& insertion);
    void addObject(printing::ObjectKind kind);
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildActions();
    void loadDictionarySources();
    void dropAt(const QString& insertion, const QPointF& mm);
    void updateTitle();
    int targetBand() const;

    AppContext m_context;
    designer::DesignerSource m_source;
    designer::DesignerDocument m_doc;
    designer::DesignerCanvas* m_canvas;
    designer::DesignerProperties* m_properties;
    designer::DesignerBandList* m_bands;
    designer::DesignerDictionary* m_dictionary;
    QListWidget* m_faults;
    QDockWidget* m_faultDock;
    QComboBox* m_zoom = nullptr;
    QLabel* m_position = nullptr;
    std::vector<designer::DesignFault> m_faultList;
    bool m_fitted = false;
};

// Opens the designer on a registry entry's template (its `Rep`, or its template file), over the
// data of `where`. Shows "Отчет с кодом … не найден!" and returns nothing when the entry is gone.
TfmDesigner* openDesigner(const AppContext& context, qint64 kodRep, const printing::PrintContext& where,
                          QWidget* parent = nullptr);

} // namespace zarbin
