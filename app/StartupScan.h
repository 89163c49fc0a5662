#pragma once
// What the first run imports once the library was made from its template, as
// the skin's "ImportMedia" entry of the import command (item 126) says.

class MediaImportData;
class wxXmlNode;

// Fills data for a scan of the user's standard media folders with an album
// per folder: the media types the item's "MediaTypes" offers, or all three
// without an item or without "MediaTypes". False, with data untouched, when
// the item asks for the import dialog instead ("StartupScanWithDlg").
bool ReadStartupScan(wxXmlNode* importMedia, MediaImportData& data);
