#pragma once
// The choices of the import dialog, handed by copy to the import thread.
// The base's media-type mask says what to import (photos 1, videos 2,
// music 4); its counts are the run's.

#include "core/ProgressData.h"

#include <wx/string.h>

class MediaImportData : public ProgressData
{
public:
    enum
    {
        SCAN_STANDARD_FOLDERS = 1,  // the user's picture, video and music folders
        SCAN_ONE_FOLDER = 3
    };

    int m_scanMode = 0;
    wxString m_folder;          // for SCAN_ONE_FOLDER
    int m_albumPerFolder = 1;   // an album or playlist named after each folder
    // The import of the library's first start: a run that goes through every
    // folder with every write taken records that it has been done.
    bool m_firstImport = false;
};
