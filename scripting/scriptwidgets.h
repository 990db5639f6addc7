#pragma once

// The widgets and layouts that scripts build dialogs from. Each class adds
// to its Qt base the slots under the names scripts use; everything the base
// offers to the meta-object system (properties, signals, slots such as exec,
// show, close, clicked, text) is reachable as well. The constructors take
// the parent widget; widgets other than buttons show the input font of the
// settings.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScriptValue>
#include <QSpinBox>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

class QScriptEngine;

// Registers the thirteen constructors ("Dialog", "Button", ...) as global
// properties of the engine.
void registerScriptWidgets(QScriptEngine* engine);

class SDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SDialog(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
    void SetLayout(QLayout* layout) { setLayout(layout); }
};

class SPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SPushButton(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
};

class STextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit STextEdit(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
    void SetPlainText(QString text) { setPlainText(text); }
    // Plain, where QTextEdit's own would take a text that looks like markup
    // for rich text.
    void setText(const QString& text);
    QScriptValue text() { return QScriptValue(toPlainText()); }
};

class SPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit SPlainTextEdit(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
    void SetPlainText(QString text) { setPlainText(text); }
    QScriptValue Text() { return QScriptValue(toPlainText()); }
};

class SLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SLabel(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
};

class SCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit SCheckBox(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
};

class SSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit SSpinBox(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void setValue(int val) { QSpinBox::setValue(val); }
    int value() { return QSpinBox::value(); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
};

class SComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit SComboBox(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
    void addItems(QStringList list) { QComboBox::addItems(list); }
    void addItem(QString text) { QComboBox::addItem(text); }
    void setCurrentIndex(int idx) { QComboBox::setCurrentIndex(idx); }
    QScriptValue currentText() { return QScriptValue(QComboBox::currentText()); }
};

class SLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SLineEdit(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
    QScriptValue Text() { return QScriptValue(text()); }
    void SetText(QString text) { setText(text); }
};

class SGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit SGroupBox(QWidget* parent = nullptr);
public slots:
    void SetLayout(QLayout* layout) { setLayout(layout); }
    void SetSize(int w, int h) { resize(w, h); }
    void SetTitle(QString text) { setTitle(text); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
};

class SRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit SRadioButton(QWidget* parent = nullptr);
public slots:
    void SetSize(int w, int h) { resize(w, h); }
    void SetText(QString text) { setText(text); }
    void SetPosition(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
    void SetChecked(bool checked) { setChecked(checked); }
    bool IsChecked() { return isChecked(); }
};

class SVBoxLayout : public QVBoxLayout
{
    Q_OBJECT
public:
    // With a parent widget the layout becomes that widget's layout.
    explicit SVBoxLayout(QWidget* parent = nullptr) : QVBoxLayout(parent) {}
public slots:
    void AddWidget(QWidget* widget) { addWidget(widget); }
    void AddLayout(QLayout* layout) { addLayout(layout); }
};

class SHBoxLayout : public QHBoxLayout
{
    Q_OBJECT
public:
    explicit SHBoxLayout(QWidget* parent = nullptr) : QHBoxLayout(parent) {}
public slots:
    void AddWidget(QWidget* widget) { addWidget(widget); }
    void AddLayout(QLayout* layout) { addLayout(layout); }
};
