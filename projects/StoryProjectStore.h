#pragma once
// The index of the story books (type 0: a cover page and chapters) and
// diaries (type 1: a cover page and one entry a day), "Stories.xml" in the
// user's "StoryMaker" folder, and the page layouts of "Templates.xml". Page 0
// is the cover, whose fields are attributes of the project element; page k a
// book's k-th chapter, or the diary's entry of the k-th date of the sorted
// entry dates. The owner sets the current project's name and type before
// asking. Field texts are rich-text files in the project's own folder there.
// A stories file that does not parse leaves the store empty and is never
// rewritten. GUI thread.

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <vector>

class wxArrayString;
class wxRichTextBuffer;

// 1 when a is later than b, 0 at the same instant, -1 otherwise.
int CompareEntryDates(const wxDateTime& a, const wxDateTime& b);

class StoryProjectStore
{
public:
    enum
    {
        TYPE_BOOK = 0,
        TYPE_DIARY = 1
    };

    StoryProjectStore();
    StoryProjectStore(const StoryProjectStore&) = delete;
    StoryProjectStore& operator=(const StoryProjectStore&) = delete;

    // A diary entry's id, "Mar 03, 2011", with English month names whatever
    // the user's language, so that a change of language hides no entry.
    static wxString FormatDiaryId(const wxDateTime& date);
    // Midnight of the id's day; ids written in the user's own month names are
    // read too. Invalid when the text is neither.
    static wxDateTime ParseDiaryId(const wxString& id);
    // The name with the characters a file name cannot carry made "-", and a
    // name of dots only made dashes, so that it names a file inside its folder.
    static wxString MakeFileName(const wxString& name);
    // "<user data>/StoryMaker/<project>" and a field file in it:
    // "<page id>_<field>.xml".
    static wxString GetProjectFolder(const wxString& projectName);
    static wxString GetFieldFilePath(const wxString& projectName, const wxString& pageId, const wxString& field);

    // Makes the "StoryMaker" folder when missing.
    static wxString GetStoriesFilePath();
    bool LoadStories();
    bool LoadTemplates();
    // Writes the whole index or nothing; false without an index.
    bool Save();
    wxXmlDocument& GetStories() { return m_storiesDoc; }

    bool ListProjects(int type, wxArrayString& names) const;
    // Of the current type, the name's letter case ignored.
    wxXmlNode* FindProject(const wxString& name) const;
    // Its field files, its chapters' and its folder go with it.
    bool DeleteProject(const wxString& name);

    int CountChapters() const;
    // "Cover page" first, then the chapter ids in order.
    bool ListPages(wxArrayString& pages) const;
    wxString GetLastChapterId() const;
    wxXmlNode* FindChapter(const wxString& id) const;
    // A new chapter carrying only its id, after the page named (first after
    // "Cover page"); not saved. False after the last chapter: the editor
    // appends such a page when it saves it.
    bool InsertChapter(const wxString& id, const wxString& after);
    bool DeleteChapter(const wxString& id);
    bool DeleteChapterElement(wxXmlNode* chapter);

    wxString GetPageField(int page, const wxString& attribute) const;
    wxColour GetPageColour(int page) const;
    wxString GetPageImage(int page) const { return GetPageField(page, wxS("image")); }
    wxString GetPageFrame(int page) const { return GetPageField(page, wxS("frame")); }
    wxString GetPageTemplate(int page) const { return GetPageField(page, wxS("template")); }
    bool LoadPageText(const wxString& field, int page, wxRichTextBuffer& buffer) const;

    wxXmlNode* GetTemplateSection(bool cover) const;
    static wxXmlNode* FindTemplate(wxXmlNode* section, const wxString& name);
    wxXmlNode* GetDefaultTemplate(bool cover) const;
    wxXmlNode* GetPageLayout(int page) const;
    // All zero when the page's layout has no such box.
    wxRect GetImageRect(int page) const;
    wxRect GetTextBoxRect(const wxString& field, int page) const;
    static wxRect ReadLayoutRect(wxXmlNode* box);
    // 40 and 40, false, without templates.
    bool GetTemplateMargins(int& horizontal, int& vertical) const;

    // In sorted place; an invalid date is dropped.
    void AddEntryDate(const wxDateTime& date);
    bool HasEntryDate(const wxDateTime& date) const;
    void ClearEntryDates() { m_entryDates.clear(); }
    const std::vector<wxDateTime>& GetEntryDates() const { return m_entryDates; }
    // The current diary's dates from its chapter ids; false for a book or a
    // missing project.
    bool ReloadEntryDates();

    wxString m_projectName;
    int m_projectType = TYPE_BOOK;

private:
    wxXmlNode* FindPage(int page) const;
    // Deletes the file only when it is a regular file right inside the
    // project's own folder.
    void DeleteFieldFile(const wxString& projectFolder, const wxString& path) const;
    void DeleteFieldFiles(const wxString& projectFolder, wxXmlNode* element) const;
    wxString GetProjectFolderOf(wxXmlNode* project) const;

    std::vector<wxDateTime> m_entryDates;
    wxXmlDocument m_templatesDoc;
    wxXmlDocument m_storiesDoc;
};
