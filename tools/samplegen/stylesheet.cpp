/*
 * Builds the application style sheet as one string: a fixed block of general Qt rules, followed by
 * the button rules that buttonStyleRules() returns. The fixed block runs from tooltips and
 * standard buttons through tabs, panels, lists and text input to scroll bars, and its closing
 * comment is the heading for the appended rules. Nothing is cached here, so each call puts the
 * text together afresh. Selectors with a # match widgets by object name, so renaming such a widget
 * drops its look without any error.
 */
#include "theme.h"

// The reader reads the style sheet as Latin-1: everything here stays plain ASCII.
// Picture paths are relative to the content folder, the reader's current directory.
namespace {

// Where rules tie in specificity, Qt lets the later one win, so :hover stands before :pressed and
// :selected; moved below them, it would repaint a pressed button or a selected tab under the
// mouse. An id outranks a plain type, so QTabBar#tabbar_main::tab holds against the general
// QTabBar::tab further down. A general tab has margin 3 + padding 5 = 8 px above its text, the
// selected one 0 + 8 = 8. The raw literal ends at the first closing parenthesis directly followed
// by a double quote, so no rule may contain that pair.
const char *const generalRules = R"(/* Textbook reader: application style sheet */

QToolTip {
    color: #4a3b2c;
    background-color: #fff8e6;
    border: 1px solid #d9bf8c;
    padding: 3px 5px;
}

QDialog#window_main {
    background-color: #f1e0bd;
}

QLabel {
    color: #4a3b2c;
}

/* Text buttons of message boxes and standard dialogs */
QPushButton {
    color: #3b2f24;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fffdf7, stop: 1 #f1e3c4);
    border: 1px solid #c9ad7c;
    border-radius: 6px;
    padding: 4px 14px;
}
QPushButton:hover {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fff6e2, stop: 1 #fbd9a0);
    border-color: #e0943c;
}
QPushButton:pressed {
    background: #f6c47e;
}
QPushButton:disabled {
    color: #b5a890;
    background: #f4efe4;
    border-color: #e0d6c2;
}

/* The main window's tabs */
QTabBar#tabbar_main {
    background: transparent;
}
/* A fixed tab size: the bar keeps its size hint whether or not its font is applied yet. */
QTabBar#tabbar_main::tab {
    font: bold 9pt "Tahoma";
    color: #5f432b;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fffaf0, stop: 1 #f1dfb8);
    border: 1px solid #d2b27c;
    border-bottom: none;
    border-top-left-radius: 9px;
    border-top-right-radius: 9px;
    width: 80px;
    height: 22px;
    padding: 6px 6px 6px 6px;
    margin: 4px 2px 0px 0px;
}
QTabBar#tabbar_main::tab:hover {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fff4dc, stop: 1 #fbd496);
}
QTabBar#tabbar_main::tab:selected {
    color: #ffffff;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #3a939a, stop: 1 #236e75);
    border-color: #1e5c62;
    margin-top: 0px;
}

/* Frames: caption on the teal title band */
QLabel#caption_window {
    color: #ffffff;
    font: bold 11pt "Tahoma";
    padding: 0px 4px;
}

/* Other tab widgets: catalogue, favourites, comments */
QTabWidget::pane {
    background: #ffffff;
    border: 1px solid #d2b27c;
    border-radius: 6px;
    top: -1px;
}
QTabBar::tab {
    font: 10pt "Tahoma";
    color: #5f432b;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fffaf0, stop: 1 #f1dfb8);
    border: 1px solid #d2b27c;
    border-bottom: none;
    border-top-left-radius: 7px;
    border-top-right-radius: 7px;
    padding: 5px 10px;
    margin: 3px 2px 0px 0px;
}
QTabBar::tab:hover {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fff4dc, stop: 1 #fbd496);
}
QTabBar::tab:selected {
    color: #1e5c62;
    font: bold 10pt "Tahoma";
    background: #ffffff;
    margin-top: 0px;
    /* As tall as the others: the row keeps its height while comment tabs come and go. */
    padding-top: 8px;
}
QLabel#widget_corner {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgba(43, 127, 134, 0), stop: 1 rgba(43, 127, 134, 36));
    border-top-right-radius: 8px;
}

/* Catalogue and favourites panels */
QFrame#frame_content {
    background: #ffffff;
    border: 1px solid #d2b27c;
    border-radius: 7px;
}
QFrame#frame_content QTreeView {
    border: none;
}
QLabel#label_header {
    color: #ffffff;
    font: bold 11pt "Tahoma";
    min-height: 30px;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #3a939a, stop: 1 #236e75);
    border-top-left-radius: 6px;
    border-top-right-radius: 6px;
}
QWidget#frame_material {
    background: #ffffff;
}
QWidget#widget_object {
    background: rgba(255, 255, 255, 150);
}
QLabel#label_caption {
    min-height: 30px;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #3a939a, stop: 1 #236e75);
    border-top-left-radius: 7px;
    border-top-right-radius: 7px;
}
QLabel#label_hdr {
    color: #ffffff;
    font: bold 11pt "Tahoma";
    background: transparent;
}
QCheckBox {
    color: #4a3b2c;
    spacing: 6px;
}
QCheckBox#checkbox_checkall, QCheckBox#checkbox_group {
    font: 10pt "Tahoma";
    padding: 5px 8px;
}

/* Lists and trees */
QTreeView {
    background: #ffffff;
    alternate-background-color: #fbf6ea;
    color: #3b2f24;
    border: 1px solid #d8c397;
    selection-background-color: #fcca6b;
    selection-color: #3b2f24;
    outline: 0;
}
QTreeView::item {
    padding: 2px 2px;
}
QTreeView::item:hover {
    background: #fff2d4;
}
QTreeView::item:selected {
    background: #fcca6b;
    color: #3b2f24;
}
QHeaderView::section {
    color: #5f432b;
    font: bold 10pt "Tahoma";
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fbf4e4, stop: 1 #ecdcb9);
    border: none;
    border-bottom: 1px solid #d2b27c;
    border-right: 1px solid #e6d5b2;
    padding: 4px 6px;
}
QSplitter::handle {
    background: #e2cfa6;
}

/* Text input */
QLineEdit {
    color: #3b2f24;
    background: #ffffff;
    border: 1px solid #cdb58a;
    border-radius: 6px;
    padding: 3px 6px;
    selection-background-color: #2b7f86;
    selection-color: #ffffff;
}
QLineEdit:focus {
    border: 1px solid #2b7f86;
}
QTextEdit {
    font-size: 12pt;
    color: #3b2f24;
    background: #fffefa;
    selection-background-color: #fcca6b;
    selection-color: #3b2f24;
}

/* The pupil's name on the sign-in dialog */
QComboBox#uname {
    color: #3b2f24;
    background: #ffffff;
    border: 1px solid #cdb58a;
    border-radius: 6px;
    padding: 3px 26px 3px 6px;
    min-height: 20px;
}
QComboBox#uname:focus, QComboBox#uname:on {
    border: 1px solid #2b7f86;
}
QComboBox#uname QLineEdit {
    border: none;
    padding: 0px;
    background: transparent;
}
QComboBox#uname::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 22px;
    border-left: 1px solid #e3d3b2;
    border-top-right-radius: 6px;
    border-bottom-right-radius: 6px;
    background: #f7efdc;
}
QComboBox#uname::down-arrow {
    image: url(theme/other/combo_arrow.png);
    width: 12px;
    height: 8px;
}
QComboBox#uname QAbstractItemView {
    color: #3b2f24;
    background: #ffffff;
    border: 1px solid #cdb58a;
    selection-background-color: #fcca6b;
    selection-color: #3b2f24;
}

/* Slim scroll bars */
QScrollBar:vertical {
    background: #f6efe0;
    width: 12px;
    margin: 0px;
    border: none;
}
QScrollBar:horizontal {
    background: #f6efe0;
    height: 12px;
    margin: 0px;
    border: none;
}
QScrollBar::handle:vertical {
    background: #d6c29a;
    border-radius: 4px;
    min-height: 28px;
    margin: 2px;
}
QScrollBar::handle:horizontal {
    background: #d6c29a;
    border-radius: 4px;
    min-width: 28px;
    margin: 2px;
}
QScrollBar::handle:hover {
    background: #c4a872;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0px;
    height: 0px;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}

/* Push buttons without text: one picture per state */
)";

} // namespace

// Several colours in the text repeat Palette entries as plain hex, for instance #2b7f86 for teal,
// #5f432b for brown and #fcca6b for highlight, which is 252, 202, 107. The rules hold their own
// copies, so a colour changed in the palette has to be changed in the rules as well, or the
// pictures and the widgets drift apart.
QString styleSheet()
{
    // The order matters twice: the fixed block ends with the comment that introduces the button
    // rules, and a later rule beats an equally specific earlier one, so the appended rules can
    // override the general QPushButton look but not the other way round. QLatin1String turns each
    // byte of the literal into one character, so a letter outside ASCII would arrive as several
    // wrong ones from a source saved as UTF-8.
    return QLatin1String(generalRules) + buttonStyleRules();
}
