/*
 * Sets up the widgets that scripts create and makes their constructors known to a script engine.
 * The widget constructors apply a common look through the helpers at the top. The declaration
 * macros then define how a script call creates each class, and registerScriptWidgets() publishes
 * the results under global names. A new class therefore needs both a macro line and a registration
 * line.
 */
#include "scripting/scriptwidgets.h"

#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/plaintext.h"

#include <QScriptEngine>


namespace {

// Dialogs, group boxes and text views get a little room around their
// contents.
const int ContentsMargin = 9;

// Script strings (file names, contents) are shown as they stand, in tool
// tips as well.
void applyInputFont(QWidget* widget)
{
    widget->setFont(Settings::Instance()->font_inp);
    PlainText::keepToolTip(widget);
}

void applyMargins(QWidget* widget)
{
    widget->setContentsMargins(ContentsMargin, ContentsMargin, ContentsMargin, ContentsMargin);
}

}  // namespace

SDialog::SDialog(QWidget* parent)
    : QDialog(parent)
{
    applyInputFont(this);
    applyMargins(this);
}

SPlainTextEdit::SPlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    applyInputFont(this);
    applyMargins(this);
}

SPushButton::SPushButton(QWidget* parent)
    : QPushButton(parent)
{
    // Return in a script's dialog presses only the button the script makes
    // its default ("default" = true), never the first one it added; on a
    // focused button it presses that button.
    setAutoDefault(false);
    DialogDefault::pressWhenFocused(this);
    PlainText::keepToolTip(this);
}

STextEdit::STextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    applyInputFont(this);
    applyMargins(this);
    // Keeps pasted and dropped content plain too; setText() covers only what the script sets.
    setAcceptRichText(false);
}

// The base function is not virtual, so C++ code calling through a QTextEdit pointer still gets the
// one that guesses the format.
void STextEdit::setText(const QString& text)
{
    setPlainText(text);
}

SLabel::SLabel(QWidget* parent)
    : QLabel(parent)
{
    applyInputFont(this);
    // A QLabel by default guesses whether its text is rich text, so a string containing markup
    // could lose its tags on display.
    PlainText::keep(this);
}

SCheckBox::SCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    applyInputFont(this);
}

SSpinBox::SSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    applyInputFont(this);
}

SComboBox::SComboBox(QWidget* parent)
    : QComboBox(parent)
{
    applyInputFont(this);
}

SLineEdit::SLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    applyInputFont(this);
}

SGroupBox::SGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    applyInputFont(this);
    applyMargins(this);
}

SRadioButton::SRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    applyInputFont(this);
}

// Each line specialises the function template that scriptValueFromQMetaObject() uses, so it has to
// stand before registerScriptWidgets(). The script's first argument is converted to QWidget*;
// without one the parent is null. Objects are created with automatic ownership: one with a parent
// belongs to Qt, while one without may be deleted by the engine's garbage collector once the
// script no longer refers to it.
Q_SCRIPT_DECLARE_QMETAOBJECT(SDialog, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SPushButton, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(STextEdit, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SPlainTextEdit, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SLabel, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SCheckBox, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SSpinBox, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SComboBox, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SLineEdit, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SGroupBox, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SRadioButton, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SVBoxLayout, QWidget*)
Q_SCRIPT_DECLARE_QMETAOBJECT(SHBoxLayout, QWidget*)

void registerScriptWidgets(QScriptEngine* engine)
{
    // Slots such as AddWidget(QWidget*) and SetLayout(QLayout*) have these parameter types, and
    // the engine looks a type up by its registered name when a script calls the slot.
    qRegisterMetaType<QWidget*>("QWidget*");
    qRegisterMetaType<QLayout*>("QLayout*");
    QScriptValue global = engine->globalObject();
    // The strings are what scripts write after "new" and differ from the class names: "Button"
    // creates an SPushButton. Changing one breaks the scripts that use it.
    global.setProperty(QStringLiteral("Dialog"), engine->scriptValueFromQMetaObject<SDialog>());
    global.setProperty(QStringLiteral("Button"), engine->scriptValueFromQMetaObject<SPushButton>());
    global.setProperty(QStringLiteral("TextEdit"), engine->scriptValueFromQMetaObject<STextEdit>());
    global.setProperty(QStringLiteral("PlainTextEdit"), engine->scriptValueFromQMetaObject<SPlainTextEdit>());
    global.setProperty(QStringLiteral("Label"), engine->scriptValueFromQMetaObject<SLabel>());
    global.setProperty(QStringLiteral("CheckBox"), engine->scriptValueFromQMetaObject<SCheckBox>());
    global.setProperty(QStringLiteral("SpinBox"), engine->scriptValueFromQMetaObject<SSpinBox>());
    global.setProperty(QStringLiteral("ComboBox"), engine->scriptValueFromQMetaObject<SComboBox>());
    global.setProperty(QStringLiteral("LineEdit"), engine->scriptValueFromQMetaObject<SLineEdit>());
    global.setProperty(QStringLiteral("GroupBox"), engine->scriptValueFromQMetaObject<SGroupBox>());
    global.setProperty(QStringLiteral("RadioButton"), engine->scriptValueFromQMetaObject<SRadioButton>());
    global.setProperty(QStringLiteral("VBoxLayout"), engine->scriptValueFromQMetaObject<SVBoxLayout>());
    global.setProperty(QStringLiteral("HBoxLayout"), engine->scriptValueFromQMetaObject<SHBoxLayout>());
}
