#pragma once
// The desktop's print dialog answered as a user would. The dialog runs a
// loop of its own inside the print call, so a timer of that loop looks for
// it: the hand either cancels it, or chooses printing to a file, notes the
// file the dialog offers and prints to it. A dialog that offers no print to
// a file within the time allowed is cancelled, so that the print call
// returns and the test fails instead of waiting for ever. The printed file
// is read by pdfinfo.

#include "tests/common/TestSupport.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/string.h>

#include <cstring>
#include <regex>
#include <string>

namespace test {

class PrintDialogHand
{
public:
    enum Answer
    {
        CANCEL,
        PRINT_TO_FILE
    };

    explicit PrintDialogHand(Answer answer) : m_answer(answer)
    {
        m_source = g_timeout_add(kTickMs, &PrintDialogHand::OnTick, this);
    }
    ~PrintDialogHand()
    {
        if (m_source)
            g_source_remove(m_source);
    }
    PrintDialogHand(const PrintDialogHand&) = delete;
    PrintDialogHand& operator=(const PrintDialogHand&) = delete;

    // Whether a dialog was answered as asked.
    bool Answered() const { return m_answered; }
    // The file the dialog offered for the print to a file; empty when it
    // offered none.
    const wxString& GetOfferedFile() const { return m_file; }
    // The printer the file was printed with, by name.
    const wxString& GetChosenPrinter() const { return m_printer; }
    // The pages pdfinfo reads in the offered file; 0 when it reads none.
    int CountPrintedPages() const
    {
        const std::string info =
            CaptureShell(wxS("pdfinfo ") + ShellQuote(m_file) + wxS(" 2>/dev/null")).ToStdString();
        std::smatch pages;
        return std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(pages[1]) : 0;
    }

private:
    static constexpr guint kTickMs = 50;
    static constexpr int kMaxTicks = 30000 / kTickMs;

    static gboolean OnTick(gpointer self)
    {
        auto* hand = static_cast<PrintDialogHand*>(self);
        if (hand->Look())
            return G_SOURCE_CONTINUE;
        hand->m_source = 0;
        return G_SOURCE_REMOVE;
    }

    // False once the dialog was answered.
    bool Look()
    {
        GtkPrintUnixDialog* dialog = FindDialog();
        if (!dialog)
            return true;
        if (m_answer == CANCEL) {
            m_answered = true;
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            return false;
        }
        if (++m_ticks > kMaxTicks) {
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            return false;
        }
        GtkPrinter* selected = gtk_print_unix_dialog_get_selected_printer(dialog);
        if (!selected || !IsFilePrinter(selected)) {
            // The printers come in one by one while the dialog is up.
            if (GtkTreeView* printers = FindPrinterList(GTK_WIDGET(dialog)))
                SelectFilePrinter(printers);
            return true;
        }
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
        const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
        if (gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr) {
            m_file = wxString(path, *wxConvFileName);
            g_free(path);
        }
        g_object_unref(settings);
        if (m_file.empty())
            return true;
        m_printer = wxString::FromUTF8(gtk_printer_get_name(selected));
        m_answered = true;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return false;
    }

    static GtkPrintUnixDialog* FindDialog()
    {
        GtkPrintUnixDialog* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
                found = GTK_PRINT_UNIX_DIALOG(item->data);
        g_list_free(windows);
        return found;
    }

    static bool IsFilePrinter(GtkPrinter* printer)
    {
        GtkPrintBackend* backend = gtk_printer_get_backend(printer);
        return backend && std::strcmp(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0;
    }

    // The column of the list's model that holds the printers; -1 in any
    // other list.
    static int PrinterColumn(GtkTreeModel* model)
    {
        GtkTreeIter row;
        if (!model || !gtk_tree_model_get_iter_first(model, &row))
            return -1;
        for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
            if (!g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_OBJECT))
                continue;
            GObject* value = nullptr;
            gtk_tree_model_get(model, &row, column, &value, -1);
            const bool printer = value && GTK_IS_PRINTER(value);
            if (value)
                g_object_unref(value);
            if (printer)
                return column;
        }
        return -1;
    }

    static GtkTreeView* FindPrinterList(GtkWidget* widget)
    {
        if (GTK_IS_TREE_VIEW(widget) && PrinterColumn(gtk_tree_view_get_model(GTK_TREE_VIEW(widget))) >= 0)
            return GTK_TREE_VIEW(widget);
        if (!GTK_IS_CONTAINER(widget))
            return nullptr;
        GtkTreeView* found = nullptr;
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item && !found; item = item->next)
            found = FindPrinterList(GTK_WIDGET(item->data));
        g_list_free(children);
        return found;
    }

    static void SelectFilePrinter(GtkTreeView* printers)
    {
        GtkTreeModel* model = gtk_tree_view_get_model(printers);
        const int column = PrinterColumn(model);
        GtkTreeIter row;
        for (bool more = column >= 0 && gtk_tree_model_get_iter_first(model, &row); more;
             more = gtk_tree_model_iter_next(model, &row)) {
            GObject* value = nullptr;
            gtk_tree_model_get(model, &row, column, &value, -1);
            const bool file = value && GTK_IS_PRINTER(value) && IsFilePrinter(GTK_PRINTER(value));
            if (value)
                g_object_unref(value);
            if (!file)
                continue;
            GtkTreePath* path = gtk_tree_model_get_path(model, &row);
            gtk_tree_view_set_cursor(printers, path, nullptr, FALSE);
            gtk_tree_path_free(path);
            return;
        }
    }

    Answer m_answer;
    guint m_source = 0;
    int m_ticks = 0;
    bool m_answered = false;
    wxString m_file;
    wxString m_printer;
};

} // namespace test
