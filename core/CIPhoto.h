#pragma once
// A photo: date taken, pixel size, position, and the full image with the
// marker segments of its file while a tool works on it.

#include "core/ContentItem.h"

#include <wx/datetime.h>

#include <memory>

class JPEGFile;

class CIPhoto : public ContentItem
{
public:
    // Longitude and latitude of a photo without position.
    static constexpr double NO_POSITION = 361.0;

    CIPhoto();
    explicit CIPhoto(const wxString& path);
    ~CIPhoto() override;

    ContentItem* Clone() const override;
    // Also copies the selected flag and the MIME type.
    void CopyTo(ContentItem* target) const override;
    bool LoadDetails() override;
    bool SaveDetails() override;
    void FreeFullImage() override;

    // Loads the full image through the owner once; width and height follow it.
    virtual bool LoadFullImage();
    // Holds file, loaded through the owner elsewhere (on a worker thread), as
    // the full image, as LoadFullImage would. GUI thread.
    void SetFullImage(std::unique_ptr<JPEGFile> file);
    // Writes the held full image over the file and, when a thumbnail is held,
    // reloads the thumbnail from the new file; the file size is read afresh.
    // GUI thread.
    virtual bool SaveFullImage();
    // Turns the held full image by 90 degrees and saves it through the owner
    // (SaveFullImage), as JPEG without encoding again where it can (see
    // JPEGFile::MakeRotated). When the save fails the held image and the file
    // stay as they were.
    bool RotateFullImage(bool clockwise);
    // Saves image in place of the held full image (SaveFullImage) with the
    // held file's segments, marked upright when asked (see UprightMarkers.h).
    // When the save fails the held image and the file stay as they were.
    bool SaveEditedImage(const wxImage& image, bool upright, bool swapSizes);
    // The held full image's file, whose segments copies elsewhere take; null
    // without a full image.
    const JPEGFile* GetFullImageFile() const { return m_fullImage.get(); }
    // The held full image, or null.
    wxImage* GetFullImage() const;

    wxDateTime GetDateTaken() const { return m_dateTaken; }
    void SetDateTaken(const wxDateTime& date) { m_dateTaken = date; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    double GetLongitude() const { return m_longitude; }
    void SetLongitude(double longitude) { m_longitude = longitude; }
    double GetLatitude() const { return m_latitude; }
    void SetLatitude(double latitude) { m_latitude = latitude; }

private:
    // Holds replacement as the full image once SaveFullImage wrote it; else
    // everything stays as it was. A photo whose file is gone from disk is
    // not written (the cause noted, see WriteFailure.h).
    bool SaveReplacement(std::unique_ptr<JPEGFile> replacement);

    std::unique_ptr<JPEGFile> m_fullImage;
    wxDateTime m_dateTaken;
    int m_width = 0;
    int m_height = 0;
    double m_longitude = NO_POSITION;
    double m_latitude = NO_POSITION;
};
