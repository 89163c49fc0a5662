#pragma once
// The metadata record of one photo: camera, exposure values, date taken,
// pixel size, position, title, description, keywords and rating, read from the
// file's EXIF, XMP and IPTC data and written back. Users build one on the
// stack, call Read or Write and copy fields in or out.
//
// Thread use: records are independent, so any number of threads may Read and
// Write at once. The library's XMP support is process-wide: the program starts
// it once with InitLibrary and ends it once with ShutdownLibrary.

#include <wx/datetime.h>
#include <wx/string.h>

// A coordinate in whole degrees, minutes and seconds, for display.
struct DmsCoordinate
{
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    // 'N' or 'S' for a latitude, 'E' or 'W' for a longitude, 0 when unknown.
    char ref = 0;
};

class PhotoMetadata
{
public:
    // The value of latitude and longitude when the photo has no position.
    static constexpr double NoPosition = 361.0;

    // Field numbers understood by GetFieldText; 24 repeats the flash and 34
    // the ISO speed, 9 is always "0", other numbers give the empty text.
    enum Field
    {
        FieldMake = 0,
        FieldModel = 1,
        FieldDateTaken = 2,
        FieldOrientation = 3,
        FieldFlash = 4,
        FieldFocalLength = 5,
        FieldExposureTime = 6,
        FieldFNumber = 7,
        FieldSubjectDistanceRange = 8,
        FieldExposureBias = 10,
        FieldMeteringMode = 11,
        FieldExposureProgram = 12,
        FieldIsoSpeed = 13,
        FieldLightSource = 15,
        FieldXResolution = 16,
        FieldYResolution = 17,
        FieldTitle = 18,
        FieldUserComment = 21,
        FieldKeywords = 22,
        FieldResolution = 23,
        FieldFlashEnergy = 25,
        FieldBitDepth = 28,
        FieldColorSpace = 29,
        FieldSize = 30,
        FieldExifVersion = 31,
        FieldLatitude = 32,
        FieldLongitude = 33,
        FieldDescription = 35,
    };

    explicit PhotoMetadata(const wxString& path);

    // Starts the metadata library's XMP support with a lock so that several
    // threads may use it; call once at start-up. Only the first call does
    // anything, so Read and Write also make sure of it.
    static void InitLibrary();
    // Ends the XMP support; call once at exit after every worker has stopped.
    static void ShutdownLibrary();

    // Fills the record from the file. True for a JPEG file with EXIF data;
    // otherwise false with only dateTaken (and, for a JPEG file without EXIF
    // data, width and height) set.
    bool Read();
    // Stores title, description, keywords, rating and, when the record has a
    // position, latitude and longitude into the file, keeping everything else.
    // The file is replaced as a whole, never left half-written.
    bool Write();

    // The display text of one field (see Field); empty for unknown numbers.
    wxString GetFieldText(int field) const;

    wxString make;
    wxString model;
    wxDateTime dateTaken;
    int orientation = 0;
    int flash = 0;
    double focalLength = 0;
    int exposureTimeNumerator = 1;
    int exposureTimeDenominator = 0;
    double fNumber = 0;
    double subjectDistanceRange = 0;
    double exposureBias = 0;
    int meteringMode = 0;
    int exposureProgram = 0;
    int isoSpeed = 0;
    int colorSpace = 0;
    int lightSource = 0;
    double xResolution = 0;
    double yResolution = 0;
    int flashEnergy = 0;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    wxString title;
    // XMP keywords are joined with ", ", IPTC ones with ","; Write splits at ';'.
    wxString keywords;
    wxString description;
    int rating = 0;
    wxString userComment;
    double exifVersion = 0;
    // Decimal degrees, north and east positive; NoPosition when none.
    double latitude = NoPosition;
    double longitude = NoPosition;
    DmsCoordinate longitudeDms;
    DmsCoordinate latitudeDms;
    int maxRating = 5;
    wxString path;

private:
    bool HasPosition() const;
    wxString GetExposureTimeText() const;
    wxString GetGpsText(int field) const;
};
