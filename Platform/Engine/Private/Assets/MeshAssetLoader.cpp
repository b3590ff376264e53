/*
 * Turns the text form of static meshes, skeletal meshes and animations into objects. Each builder
 * works in three stages: it reads statements into local arrays, checks what can only be judged
 * once the whole text is known, and then creates the object and hands the arrays over. Errors
 * collect in the reader, and a failed read returns null before an object exists. Statements that
 * refer to others by index or name, such as triangles, child bones and weighted vertices, must
 * come after what they refer to.
 */
#include "Animation/AnimSequence.h"
#include "Assets/TextAssetLoader.h"
#include "Assets/TextAssetReader.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"

namespace VimbelTextAssets
{
    namespace
    {
        // A material slot as written in the text. The material is loaded only after the text has
        // been accepted, so the line is kept for the warning.
        struct FMaterialSlot
        {
            FName SlotName;
            FString Path;
            int32 Line = 0;
        };

        // "Material <slot> <path|None>".
        bool ReadMaterialSlot(FTextAssetReader& Reader, TArray<FMaterialSlot>& Slots)
        {
            if (!Reader.ExpectValues(2, 2))
            {
                return false;
            }
            FMaterialSlot& Slot = Slots.Emplace_GetRef();
            Slot.SlotName = FName(*Reader.GetValue(0));
            // "None" becomes an empty path. The slot is still added, so the element numbers of
            // later slots do not shift.
            Slot.Path = Reader.GetValue(1) == TEXT("None") ? FString() : Reader.GetValue(1);
            Slot.Line = Reader.GetLineNumber();
            return true;
        }

        // A missing material is not fatal: the element draws with the default material.
        UMaterialInterface* LoadSlotMaterial(const FTextAssetReader& Reader, const FMaterialSlot& Slot)
        {
            if (Slot.Path.IsEmpty())
            {
                return nullptr;
            }
            // Loading by path may run another loader, for instance for a material written as text.
            // Null is a valid result here and goes into the slot as it is.
            UMaterialInterface* Material = LoadObject<UMaterialInterface>(nullptr, *Slot.Path);
            if (!Material)
            {
                UE_LOG(LogTextAsset, Warning, TEXT("%s:%d: material %s was not found; the element uses none"),
                       *Reader.GetPath(), Slot.Line, *Slot.Path);
            }
            return Material;
        }

        // Reads a whole number in [0, Limit). Limit 4 accepts 0 to 3. OutIndex is written only on
        // success, so an optional index keeps the default its caller gave it.
        bool ReadIndex(FTextAssetReader& Reader, int32 ValueIndex, int32 Limit, const TCHAR* What, int32& OutIndex)
        {
            double Value = 0.0;
            if (!Reader.ReadNumber(ValueIndex, Value))
            {
                return false;
            }
            // The number is read as a double and checked before the cast, which would otherwise
            // turn 1.5 into 1 without notice.
            if (Value != FMath::FloorToDouble(Value) || Value < 0.0 || Value >= static_cast<double>(Limit))
            {
                return Reader.Fail(FString::Printf(TEXT("%s '%s' is not a whole number below %d"), What,
                                                   *Reader.GetValue(ValueIndex), Limit));
            }
            OutIndex = static_cast<int32>(Value);
            return true;
        }
    } // namespace

    // Builds a mesh from Material, collision, Vertex and Triangle statements. Collision and drawn
    // triangles are independent: a text may have either without the other.
    UObject* BuildStaticMesh(FTextAssetReader& Reader, const FAssetLoadRequest& Request)
    {
        TArray<FMaterialSlot> Slots;
        TArray<FCollisionGeometry> Collision;
        FStaticMeshRenderGeometry Geometry;
        // One element number for each triangle, so entry i belongs to the three indices starting
        // at i * 3.
        TArray<int32> TriangleElements;

        while (Reader.NextLine())
        {
            FVector Center;
            double Sizes[2];
            if (Reader.IsKeyword(TEXT("Material")))
            {
                ReadMaterialSlot(Reader, Slots);
            }
            else if (Reader.IsKeyword(TEXT("Box")) && Reader.ExpectValues(6, 6))
            {
                FVector HalfExtent;
                if (ReadVector(Reader, 0, Center) && ReadVector(Reader, 3, HalfExtent))
                {
                    // Half extents are taken by size, not sign: (-10, 20, 5) makes the same box as
                    // (10, 20, 5). The sphere and the cylinder treat their sizes the same way.
                    Collision.Add(FCollisionGeometry::MakeBox(HalfExtent.GetAbs(), FTransform(Center)));
                }
            }
            else if (Reader.IsKeyword(TEXT("Sphere")) && Reader.ExpectValues(4, 4))
            {
                if (ReadVector(Reader, 0, Center) && Reader.ReadNumbers(3, 1, Sizes))
                {
                    Collision.Add(FCollisionGeometry::MakeSphere(FMath::Abs(Sizes[0]), FTransform(Center)));
                }
            }
            else if (Reader.IsKeyword(TEXT("Cylinder")) && Reader.ExpectValues(5, 5))
            {
                if (ReadVector(Reader, 0, Center) && Reader.ReadNumbers(3, 2, Sizes))
                {
                    Collision.Add(FCollisionGeometry::MakeCylinder(FMath::Abs(Sizes[0]), FMath::Abs(Sizes[1]),
                                                                   FTransform(Center)));
                }
            }
            else if (Reader.IsKeyword(TEXT("Vertex")) && Reader.ExpectValues(6, 8))
            {
                FVector Position;
                FVector Normal;
                double UV[2] = {0.0, 0.0};
                // Six values are position and normal, eight add a UV. Seven pass the range check
                // of the branch, so the exact check here has to reject them. Without a UV the
                // vertex gets (0, 0).
                if (ReadVector(Reader, 0, Position) && ReadVector(Reader, 3, Normal) &&
                    (Reader.NumValues() == 6 || (Reader.ExpectValues(8, 8) && Reader.ReadNumbers(6, 2, UV))))
                {
                    // The three arrays grow together and only after the whole statement has been
                    // read, so one index serves all of them. The normal is brought to unit length,
                    // so its length in the text does not matter.
                    Geometry.Positions.Add(Position);
                    Geometry.Normals.Add(Normal.GetSafeNormal());
                    Geometry.UVs.Add(FVector2D(UV[0], UV[1]));
                }
            }
            else if (Reader.IsKeyword(TEXT("Triangle")) && Reader.ExpectValues(3, 4))
            {
                int32 Corners[3];
                int32 Element = 0;
                // Only vertices read so far count, which forces a triangle to follow its corners:
                // after four vertices, indices 0 to 3 are accepted.
                const int32 NumVertices = Geometry.Positions.Num();
                if (ReadIndex(Reader, 0, NumVertices, TEXT("vertex"), Corners[0]) &&
                    ReadIndex(Reader, 1, NumVertices, TEXT("vertex"), Corners[1]) &&
                    ReadIndex(Reader, 2, NumVertices, TEXT("vertex"), Corners[2]) &&
                    (Reader.NumValues() == 3 || ReadIndex(Reader, 3, 256, TEXT("element"), Element)))
                {
                    for (const int32 Corner : Corners)
                    {
                        Geometry.Indices.Add(static_cast<uint32>(Corner));
                    }
                    // Added in the same branch as the three corners, so a rejected triangle
                    // changes neither array.
                    TriangleElements.Add(Element);
                }
            }
            else if (!Reader.HasFailed())
            {
                Reader.Fail(FString::Printf(TEXT("unknown statement '%s' in a StaticMesh"), *Reader.GetKeyword()));
            }
        }
        for (int32 i = 0; !Reader.HasFailed() && i < TriangleElements.Num(); ++i)
        {
            // This has to wait for the end of the text because Material statements may follow the
            // triangles. With two slots, elements 0 and 1 are valid; with none, element 0 is still
            // allowed, so a mesh can do without materials.
            if (TriangleElements[i] >= FMath::Max(1, Slots.Num()))
            {
                Reader.Fail(FString::Printf(TEXT("triangle %d uses element %d, but the mesh has %d materials"), i,
                                            TriangleElements[i], Slots.Num()));
            }
        }
        if (Reader.HasFailed())
        {
            return nullptr;
        }
        // One section per run of triangles with the same element.
        for (int32 i = 0; i < TriangleElements.Num(); ++i)
        {
            // Elements 0, 0, 1, 0 give three sections with first indices 0, 6 and 9 and with 2, 1
            // and 1 triangles. Triangles are not sorted, so an element that returns later opens a
            // new section. The test for i == 0 guarantees that Last() below has a section to
            // return.
            if (i == 0 || TriangleElements[i] != TriangleElements[i - 1])
            {
                FStaticMeshSection& Section = Geometry.Sections.Emplace_GetRef();
                Section.MaterialIndex = TriangleElements[i];
                Section.FirstIndex = i * 3;
            }
            ++Geometry.Sections.Last().NumTriangles;
        }

        TArray<FStaticMaterial> Materials;
        for (const FMaterialSlot& Slot : Slots)
        {
            // A slot whose material is missing still gets an entry, because sections refer to
            // materials by position in this array.
            Materials.Emplace(LoadSlotMaterial(Reader, Slot), Slot.SlotName);
        }
        UStaticMesh* Mesh = Cast<UStaticMesh>(CreateAssetObject(UStaticMesh::StaticClass(), Request));
        if (!Mesh)
        {
            return nullptr;
        }
        Mesh->SetStaticMaterials(Materials);
        Mesh->SetCollisionGeometry(Collision);
        // The geometry is moved, not copied, so its sections must be complete by now and it must
        // not be read afterwards.
        Mesh->SetRenderGeometry(std::move(Geometry));
        return Mesh;
    }

    // Builds a skinned mesh. Bones are collected in a local array while reading, because later
    // bones and vertices look them up by name, and are put into the mesh's reference skeleton once
    // the mesh exists.
    UObject* BuildSkeletalMesh(FTextAssetReader& Reader, const FAssetLoadRequest& Request)
    {
        struct FBone
        {
            FMeshBoneInfo Info;
            FTransform Pose;
        };
        TArray<FBone> Bones;
        // Maps a bone name to its position in Bones. As the bones are later added in the same
        // order, that position is also the bone's index in the reference skeleton.
        TMap<FName, int32> BoneIndices;
        TArray<FMaterialSlot> Slots;
        FSkeletalMeshRenderGeometry Geometry;

        while (Reader.NextLine())
        {
            if (Reader.IsKeyword(TEXT("Bone")) && Reader.ExpectValues(8, 11))
            {
                const FName Name(*Reader.GetValue(0));
                const FString& ParentText = Reader.GetValue(1);
                FVector Location;
                FRotator Rotation;
                FVector Scale(1.0);
                // Values 2 to 4 are the location and 5 to 7 the rotation. Scale, in values 8 to
                // 10, is given in full or left out, so counts of 9 and 10 fail the exact check;
                // without it the scale is 1.
                if (!ReadVector(Reader, 2, Location) || !ReadRotator(Reader, 5, Rotation) ||
                    (Reader.NumValues() > 8 && (!Reader.ExpectValues(11, 11) || !ReadVector(Reader, 8, Scale))))
                {
                    continue;
                }
                int32 ParentIndex = INDEX_NONE;
                if (ParentText == TEXT("-"))
                {
                    if (!Bones.IsEmpty())
                    {
                        Reader.Fail(TEXT("only the first bone is a root ('-' as parent)"));
                        continue;
                    }
                }
                else if (const int32* Found = BoneIndices.Find(FName(*ParentText)))
                {
                    // The map holds only bones already read, so the parent's index is always lower
                    // than the new bone's. The reference skeleton requires this order.
                    ParentIndex = *Found;
                }
                else
                {
                    Reader.Fail(FString::Printf(TEXT("parent '%s' is not an earlier bone"), *ParentText));
                    continue;
                }
                if (Name.IsNone() || BoneIndices.Contains(Name))
                {
                    Reader.Fail(FString::Printf(TEXT("bone name '%s' is empty or used twice"), *Reader.GetValue(0)));
                    continue;
                }
                if (Bones.IsEmpty() && ParentIndex != INDEX_NONE)
                {
                    Reader.Fail(TEXT("the first bone is the root and takes '-' as parent"));
                    continue;
                }
                // Bones.Num() is the new bone's index only as long as the bone has not been added,
                // so this line must stay before the next.
                BoneIndices.Add(Name, Bones.Num());
                Bones.Add(FBone{FMeshBoneInfo(Name, ParentIndex), FTransform(Rotation, Location, Scale)});
            }
            else if (Reader.IsKeyword(TEXT("Material")))
            {
                ReadMaterialSlot(Reader, Slots);
            }
            else if (Reader.IsKeyword(TEXT("Vertex")) && Reader.ExpectValues(8, 14))
            {
                FSkinnedVertex Vertex;
                if (!ReadVector(Reader, 0, Vertex.Position) || !ReadVector(Reader, 3, Vertex.Normal))
                {
                    continue;
                }
                // Position and normal take six values and each bone and weight pair two more, so a
                // complete vertex has an even count. The range of 8 to 14 allows one to four
                // pairs.
                if (Reader.NumValues() % 2 != 0)
                {
                    Reader.Fail(TEXT("a vertex lists its bones as pairs of bone name and weight"));
                    continue;
                }
                Vertex.Normal = Vertex.Normal.GetSafeNormal();
                Vertex.BoneWeights[0] = 0.0f;
                double Total = 0.0;
                // Pair i has its bone name at value 6 + 2i and its weight at 7 + 2i. Ten values
                // therefore give influences 0 and 1, from values 6 to 9.
                for (int32 Influence = 0; 6 + Influence * 2 < Reader.NumValues(); ++Influence)
                {
                    const int32* Bone = BoneIndices.Find(FName(*Reader.GetValue(6 + Influence * 2)));
                    double Weight = 0.0;
                    if (!Bone)
                    {
                        Reader.Fail(FString::Printf(TEXT("vertex bone '%s' is not an earlier bone"),
                                                    *Reader.GetValue(6 + Influence * 2)));
                        break;
                    }
                    if (!Reader.ReadNumber(7 + Influence * 2, Weight) || Weight < 0.0)
                    {
                        Reader.Fail(TEXT("vertex weights are numbers of at least 0"));
                        break;
                    }
                    Vertex.BoneIndices[Influence] = *Bone;
                    Vertex.BoneWeights[Influence] = static_cast<float>(Weight);
                    Total += Weight;
                }
                // The breaks above leave only the loop over the pairs. This test keeps a vertex
                // with a bad bone or weight out of the geometry.
                if (Reader.HasFailed())
                {
                    continue;
                }
                // Single weights may be 0, but not all of them: the total is the divisor below.
                if (Total <= 0.0)
                {
                    Reader.Fail(TEXT("a vertex needs a weight above 0"));
                    continue;
                }
                for (float& Weight : Vertex.BoneWeights)
                {
                    // Scales the weights to a sum of 1, so the text may use any scale: weights 3
                    // and 1 have the total 4 and become 0.75 and 0.25.
                    Weight = static_cast<float>(Weight / Total);
                }
                Geometry.Vertices.Add(Vertex);
            }
            else if (Reader.IsKeyword(TEXT("Triangle")) && Reader.ExpectValues(3, 4))
            {
                int32 Corners[3];
                int32 Element = 0;
                const int32 NumVertices = Geometry.Vertices.Num();
                if (ReadIndex(Reader, 0, NumVertices, TEXT("vertex"), Corners[0]) &&
                    ReadIndex(Reader, 1, NumVertices, TEXT("vertex"), Corners[1]) &&
                    ReadIndex(Reader, 2, NumVertices, TEXT("vertex"), Corners[2]) &&
                    (Reader.NumValues() == 3 || ReadIndex(Reader, 3, 256, TEXT("element"), Element)))
                {
                    for (const int32 Corner : Corners)
                    {
                        Geometry.Indices.Add(static_cast<uint32>(Corner));
                    }
                    // Skeletal geometry keeps the element for each triangle as it is; no sections
                    // are built here, unlike for a static mesh.
                    Geometry.TriangleMaterials.Add(Element);
                }
            }
            else if (!Reader.HasFailed())
            {
                Reader.Fail(FString::Printf(TEXT("unknown statement '%s' in a SkeletalMesh"), *Reader.GetKeyword()));
            }
        }
        if (!Reader.HasFailed() && Bones.IsEmpty())
        {
            Reader.Fail(TEXT("a skeletal mesh needs at least one Bone"));
        }
        if (Reader.HasFailed())
        {
            return nullptr;
        }
        TArray<FSkeletalMaterial> Materials;
        for (const FMaterialSlot& Slot : Slots)
        {
            Materials.Emplace(LoadSlotMaterial(Reader, Slot), Slot.SlotName);
        }
        USkeletalMesh* Mesh = Cast<USkeletalMesh>(CreateAssetObject(USkeletalMesh::StaticClass(), Request));
        if (!Mesh)
        {
            return nullptr;
        }
        FReferenceSkeletonModifier Modifier(Mesh->GetRefSkeleton());
        for (const FBone& Bone : Bones)
        {
            // Add applies its own checks for names and parents, which the reading loop has already
            // enforced, so a refusal here would mean the two disagree. verify still evaluates its
            // expression in builds where checks are compiled out; with check the bones would not
            // be added there.
            verify(Modifier.Add(Bone.Info, Bone.Pose));
        }
        Mesh->SetMaterials(Materials);
        Mesh->SetRenderGeometry(std::move(Geometry));
        return Mesh;
    }

    // Builds an animation from Length, FrameRate and Track statements, where the Pos, Rot and
    // Scale lines after a Track are its keys in order of time. Key counts are checked once the
    // text is complete.
    UObject* BuildAnimSequence(FTextAssetReader& Reader, const FAssetLoadRequest& Request)
    {
        struct FTrack
        {
            FName Bone;
            int32 Line = 0;
            FRawAnimSequenceTrack Keys;
        };
        // Negative values mean "not given yet" for both numbers; the check after the loop uses
        // this to find a missing statement. Length 0 is valid and makes a sequence with a single
        // key.
        double Length = -1.0;
        double FrameRate = -1.0;
        TArray<FTrack> Tracks;

        while (Reader.NextLine())
        {
            if (Reader.IsKeyword(TEXT("Length")) && Reader.ExpectValues(1, 1))
            {
                // The order check runs only if the number could be read, so an unreadable value
                // does not also get the message about order.
                if (Reader.ReadNumber(0, Length) && (!Tracks.IsEmpty() || Length < 0.0))
                {
                    Reader.Fail(TEXT("Length comes before the tracks and is not negative"));
                }
            }
            else if (Reader.IsKeyword(TEXT("FrameRate")) && Reader.ExpectValues(1, 1))
            {
                if (Reader.ReadNumber(0, FrameRate) && (!Tracks.IsEmpty() || FrameRate <= 0.0 || FrameRate > 1000.0))
                {
                    Reader.Fail(TEXT("FrameRate comes before the tracks and lies in (0, 1000]"));
                }
            }
            else if (Reader.IsKeyword(TEXT("Track")) && Reader.ExpectValues(1, 1))
            {
                FTrack& Track = Tracks.Emplace_GetRef();
                Track.Bone = FName(*Reader.GetValue(0));
                Track.Line = Reader.GetLineNumber();
            }
            else if (Reader.IsKeyword(TEXT("Pos")) || Reader.IsKeyword(TEXT("Rot")) || Reader.IsKeyword(TEXT("Scale")))
            {
                if (Tracks.IsEmpty())
                {
                    Reader.Fail(FString::Printf(TEXT("'%s' outside a Track"), *Reader.GetKeyword()));
                    continue;
                }
                // Keys belong to the most recent Track. The three kinds may be mixed freely, since
                // each goes into its own array.
                FRawAnimSequenceTrack& Keys = Tracks.Last().Keys;
                FVector Vector;
                FRotator Rotator;
                if (!Reader.ExpectValues(3, 3))
                {
                    continue;
                }
                if (Reader.IsKeyword(TEXT("Rot")))
                {
                    if (ReadRotator(Reader, 0, Rotator))
                    {
                        // Rotations are written as angles but stored as quaternions, which is what
                        // EvaluateTrack interpolates between.
                        Keys.RotKeys.Add(Rotator.Quaternion());
                    }
                }
                else if (ReadVector(Reader, 0, Vector))
                {
                    (Reader.IsKeyword(TEXT("Pos")) ? Keys.PosKeys : Keys.ScaleKeys).Add(Vector);
                }
            }
            else if (!Reader.HasFailed())
            {
                Reader.Fail(FString::Printf(TEXT("unknown statement '%s' in an AnimSequence"), *Reader.GetKeyword()));
            }
        }
        if (!Reader.HasFailed() && (Length < 0.0 || FrameRate <= 0.0))
        {
            Reader.Fail(TEXT("an animation needs Length and FrameRate"));
        }
        // Tested as a double before the product is rounded to an integer, so the key count below
        // stays far inside the range of int32.
        if (!Reader.HasFailed() && Length * FrameRate > 1.0e6)
        {
            Reader.Fail(TEXT("an animation has at most a million keys per track"));
        }
        if (Reader.HasFailed())
        {
            return nullptr;
        }
        // The rule InitSequence applies as well: 2 seconds at 30 frames per second need 61 keys,
        // one of them at time 0.
        const int32 NumKeys = FMath::RoundToInt(Length * FrameRate) + 1;
        for (const FTrack& Track : Tracks)
        {
            for (const int32 Count : {Track.Keys.PosKeys.Num(), Track.Keys.RotKeys.Num(), Track.Keys.ScaleKeys.Num()})
            {
                // One wrong count rejects the whole animation before an object is made. Left to
                // AddBoneTrack, the same mistake would drop just that bone's track and the rest
                // would play. Counts of 0 and 1 pass for a sequence of any length.
                if (Count > 1 && Count != NumKeys)
                {
                    UE_LOG(LogTextAsset, Error, TEXT("%s:%d: track '%s' has %d keys of one kind; it needs 0, 1 or %d"),
                           *Reader.GetPath(), Track.Line, *Track.Bone.ToString(), Count, NumKeys);
                    return nullptr;
                }
            }
        }
        UAnimSequence* Sequence = Cast<UAnimSequence>(CreateAssetObject(UAnimSequence::StaticClass(), Request));
        // InitSequence clears the tracks and sets the key count that AddBoneTrack compares with,
        // so it has to come before the loop below.
        if (!Sequence || !Sequence->InitSequence(static_cast<float>(Length), static_cast<float>(FrameRate)))
        {
            return nullptr;
        }
        for (const FTrack& Track : Tracks)
        {
            // If the text has two Track statements for one bone, the later one replaces the
            // earlier as a whole; their keys are not merged.
            Sequence->AddBoneTrack(Track.Bone, Track.Keys);
        }
        return Sequence;
    }
} // namespace VimbelTextAssets
