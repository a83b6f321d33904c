#pragma once

#include "core/LargeBuffer.h"
#include "core/Vector3.h"
#include "data/StreamLinePoint.h"

#include <span>

class IOStream;

// The stream lines of one projection data set: read from the binary
// stream-line format, thinned as they are read, with a normal for lighting
// at every point. Drawing belongs to a class of the scene library derived
// from this one; data sets make their sets through
// CreateProjectionStreamLines so that they get the drawable kind.
class ProjectionStreamLines
{
public:
    ProjectionStreamLines() = default;
    virtual ~ProjectionStreamLines() = default;
    ProjectionStreamLines(const ProjectionStreamLines&) = delete;
    ProjectionStreamLines& operator=(const ProjectionStreamLines&) = delete;

    // Replaces the lines by those of the stream from its current position
    // and leaves the stream after the last line record. Throws
    // "Projection line data format unrecognized." for a wrong magic number,
    // a line of no points or more lines than the stream can hold,
    // "Projection line data version unrecognized." for a version other than
    // 2, and passes the stream's own errors on; the lines are unchanged
    // after a failure.
    virtual void Read(IOStream& stream);
    // Reads the file at the UTF-8 path; a missing file throws
    // "File could not be opened.".
    virtual void ReadFile(const char* path);
    // Every position p becomes p × scale + offset per axis; normals stay.
    virtual void Transform(const Vector3& scale, const Vector3& offset);
    // In file order. Holders may keep pointers to single lines: the lines
    // move only when they are read again.
    virtual std::span<const StreamLine> GetLines() const;

private:
    // The kept points of all lines, line after line, and each line's part.
    LargeVector<StreamLinePoint> points;
    LargeVector<StreamLine> lines;
};
