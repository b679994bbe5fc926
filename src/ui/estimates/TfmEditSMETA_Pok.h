#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace zarbin {

// "Ввод описания хар-ки - …": the text of one contract characteristic and whether the calculation
// fills it. The caller writes what OK returns.
class TfmEditSMETA_Pok : public QDialog {
    Q_OBJECT
public:
    TfmEditSMETA_Pok(const QString& namePOK, const QString& valuePOK, bool autoFill,
                     QWidget* parent = nullptr);

    QString valuePOK() const;
    bool autoFill() const;

    QPlainTextEdit* dbmmValuePOK = nullptr;
    QCheckBox* dbchbAutoFill = nullptr;
    QPushButton* bbtOk = nullptr;
    QPushButton* bbtCancel = nullptr;

private:
    // `smetpok.ValuePOK` holds this many characters; typing stops there rather than lose the rest.
    void keepWithinColumn();
};

} // namespace zarbin
