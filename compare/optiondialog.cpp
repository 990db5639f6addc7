/*
 * Shows three colours as sample labels, each with a button that changes it. The constructor copies
 * the colours from the settings record into members, the button slots pass one member each to
 * Choose, and UpdatePreview repaints the labels from the members. Popup writes the members back
 * after an accepted run, so a cancelled dialog leaves the record untouched.
 */
#include "compare/optiondialog.h"

#include "compare/comparesettings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The function object is made on first use and starts out empty, which Choose takes as the sign to
// open QColorDialog.
OptionDialog::ColorChooser& chooser()
{
    static OptionDialog::ColorChooser installed;
    return installed;
}

}  // namespace

void OptionDialog::SetColorChooser(ColorChooser c)
{
    chooser() = std::move(c);
}

OptionDialog::OptionDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionDialog"));
    resize(293, 178);
    QFont dialogFont(QStringLiteral("メイリオ"), 10);
    setFont(dialogFont);
    setWindowTitle(QStringLiteral("Option"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Builds one line of the grid. The label comes back through the reference into its member, as
    // UpdatePreview needs it later; the button is not kept, since its slot is found through its
    // object name.
    auto row = [&](int r, const char* layoutName, QLabel*& label, const char* labelName, const QString& text,
                   const char* buttonName) {
        auto* layout = new QHBoxLayout;
        layout->setObjectName(QString::fromLatin1(layoutName));
        label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        label->setFrameShape(QFrame::StyledPanel);
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setIcon(QIcon(QStringLiteral(":/icon/color.png")));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->addWidget(label);
        layout->addWidget(button);
        grid->addLayout(layout, r, 0);
    };
    row(0, "horizontalLayout_19", lbl_diffback, "lbl_diffback", QStringLiteral("相違がある行の背景色"), "pb_c20");
    row(1, "horizontalLayout_26", lbl_diffdelete, "lbl_diffdelete", QStringLiteral("差分(Delete)部分の背景色"),
        "pb_c21");
    row(2, "horizontalLayout_31", lbl_diffinsert, "lbl_diffinsert", QStringLiteral("差分(Insert)部分の背景色"),
        "pb_c22");
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttonBox, 3, 0);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    DialogDefault::pressOnReturn(this, buttonBox);
    // Connects the clicked signals to the on_..._clicked slots by object name. It has to run after
    // the buttons exist and carry their names; a button renamed without its slot would no longer
    // open the chooser.
    QMetaObject::connectSlotsByName(this);

    const CompareSettings* s = CompareSettings::Instance();
    foreColor = s->color_forecolor;
    diffBackColor = s->color_diffbackcolor;
    diffDeleteColor = s->color_diffdeletecolor;
    diffInsertColor = s->color_diffinsertcolor;
    // Needs both the labels and the copied colours, so it comes last.
    UpdatePreview();
}

bool OptionDialog::Popup(QWidget* parent)
{
    auto* dialog = new OptionDialog(parent);
    const bool accepted = Prompt::exec(dialog) == QDialog::Accepted;
    if (accepted) {
        // The text colour is not written back, because the dialog only uses it to draw the
        // samples.
        CompareSettings* s = CompareSettings::Instance();
        s->color_diffbackcolor = dialog->diffBackColor;
        s->color_diffdeletecolor = dialog->diffDeleteColor;
        s->color_diffinsertcolor = dialog->diffInsertColor;
    }
    // A dialog with a parent would otherwise live until the parent is destroyed, one more for each
    // call. Its colours have been copied out by this point.
    delete dialog;
    return accepted;
}

void OptionDialog::UpdatePreview()
{
    SetLabelColours(lbl_diffback, diffBackColor, foreColor);
    SetLabelColours(lbl_diffdelete, diffDeleteColor, foreColor);
    SetLabelColours(lbl_diffinsert, diffInsertColor, foreColor);
    update();
}

void OptionDialog::SetLabelColours(QLabel* label, const QColor& background, const QColor& text)
{
    // name() gives the form #rrggbb without alpha, so a half transparent 255, 200, 200 is
    // previewed as the solid "#ffc8c8".
    label->setStyleSheet(QStringLiteral("QWidget {background-color: ") + background.name() + QStringLiteral(";}"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, text);
    label->setPalette(palette);
}

// The reference is to one of the colour members: its value is the chooser's initial colour, and a
// valid choice replaces it. After a cancel both the member and the preview stay as they were.
void OptionDialog::Choose(QColor& colour)
{
    const QColor chosen = chooser() ? chooser()(colour, this) : QColorDialog::getColor(colour, this, QString());
    if (!chosen.isValid())
        return;
    colour = chosen;
    UpdatePreview();
}

void OptionDialog::on_pb_c20_clicked()
{
    Choose(diffBackColor);
}

void OptionDialog::on_pb_c21_clicked()
{
    Choose(diffDeleteColor);
}

void OptionDialog::on_pb_c22_clicked()
{
    Choose(diffInsertColor);
}
