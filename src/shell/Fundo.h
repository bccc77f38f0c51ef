#pragma once

// Modal forms over a dark translucent backdrop as large as the work area,
// nested at most five deep: a form opened from a form shown at level n is
// shown at level n+1.

#include <QDialog>

class QTimer;

class TFrmFundo : public QDialog
{
    Q_OBJECT
public:
    // nivel: 1 to 5.
    explicit TFrmFundo(int nivel, QWidget *parent = nullptr);
    ~TFrmFundo() override;

    int nivel() const { return m_nivel; }
    // The form to show.
    QDialog *X = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1Timer();

    int m_nivel;
    QTimer *m_timer;
    bool m_mostrouX = false;
    bool m_fechando = false;
    std::exception_ptr m_erro;
    friend int MOSTRA_MODAL_FUNDO(QDialog *&form);
};

// The global instance of each level, empty while the level is free.
extern TFrmFundo *FrmFundo;
extern TFrmFundo *FrmFundo2;
extern TFrmFundo *FrmFundo3;
extern TFrmFundo *FrmFundo4;
extern TFrmFundo *FrmFundo5;

// Shows the form modally over the first free level and returns its modal
// result (mrCancel when it closed with none); 0 without showing it when all
// five levels are in use. The caller creates the form before and frees it
// after. An exception thrown while the form was shown closes the backdrop and
// is thrown again here.
int MOSTRA_MODAL_FUNDO(QDialog *&form);
