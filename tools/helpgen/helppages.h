#ifndef HELPPAGES_H
#define HELPPAGES_H

// The pages of the reader's help, in the order of its table of contents; the
// first is the start page. Texts are UTF-8; a body is
// the HTML between <body> and </body> after the page's heading, and it shows
// the theme's own pictures by their paths in the theme folder.
struct HelpPage
{
    const char *file;
    const char *title;
    const char *keywords;  // index entries, separated by '|'
    const char *body;
};

extern const char *const helpTitle;
extern const HelpPage helpPages[];
extern const int helpPageCount;

#endif // HELPPAGES_H
